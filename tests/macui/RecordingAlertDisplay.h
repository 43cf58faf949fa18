#pragma once
// An alert display for tests: records what would have been shown, in order,
// and answers the two-button prompts as told. Nothing is ever modal.
#include "AlertDisplay.h"

#include <QString>
#include <QStringList>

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

    // The messages of the panels shown so far.
    QStringList panelMessages() const {
        QStringList result;
        for (const Shown& s : shown)
            if (s.kind == QStringLiteral("panel")) result << s.message;
        return result;
    }

    std::vector<Shown> shown;
    bool answer = false;
};
