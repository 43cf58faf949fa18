#pragma once
// An alert display for tests: records what would have been shown, in order,
// and answers the two-button prompts as told. Nothing is modal, unless a
// test asks for panels that wait as a real one does (see modalPanels).
#include "AlertDisplay.h"

#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class RecordingAlertDisplay : public AlertDisplay {
  public:
    struct Shown {
        QString kind; // "panel", "ask", "confirm", "sheet", "beep"
        QString title;
        QString message;
        QString informative;
        QStringList buttons;
        QWidget* window = nullptr;
    };

    void showPanel(const QString& title, const QString& message, const QString& button) override {
        shown.push_back({QStringLiteral("panel"), title, message, {}, {button}});
        if (!modalPanels) return;
        // As a panel's exec(): the event loop runs until closePanels() or,
        // when nobody closes it, the deadline.
        QEventLoop loop;
        openPanel_ = &loop;
        QTimer::singleShot(panelDeadlineMs, &loop, [&] {
            ++panelsTimedOut;
            loop.quit();
        });
        if (onPanelShown) onPanelShown();
        loop.exec();
        openPanel_ = nullptr;
    }
    bool askPanel(const QString& title, const QString& message, const QString& defaultButton,
                  const QString& alternateButton) override {
        shown.push_back(
            {QStringLiteral("ask"), title, message, {}, {defaultButton, alternateButton}});
        return answer;
    }
    bool confirmPanel(const QString& title, const QString& message, const QString& informativeText,
                      const QString& acceptButton, const QString& refuseButton) override {
        shown.push_back({QStringLiteral("confirm"),
                         title,
                         message,
                         informativeText,
                         {acceptButton, refuseButton}});
        return answer;
    }
    void showSheet(QWidget* window, const QString& message, const QString& informativeText,
                   const QString& button) override {
        shown.push_back({QStringLiteral("sheet"), {}, message, informativeText, {button}, window});
    }
    void beep() override { shown.push_back({QStringLiteral("beep"), {}, {}, {}, {}}); }
    void closePanels() override {
        ++panelCloses;
        if (openPanel_) openPanel_->quit();
    }

    // The messages of the panels shown so far.
    QStringList panelMessages() const {
        QStringList result;
        for (const Shown& s : shown)
            if (s.kind == QStringLiteral("panel")) result << s.message;
        return result;
    }

    std::vector<Shown> shown;
    bool answer = false;
    // Panels wait in an event loop of their own, as a real one does, until
    // closePanels() or panelDeadlineMs; onPanelShown runs in that loop first.
    bool modalPanels = false;
    int panelDeadlineMs = 10000;
    std::function<void()> onPanelShown;
    int panelCloses = 0;
    int panelsTimedOut = 0;

  private:
    QEventLoop* openPanel_ = nullptr;
};
