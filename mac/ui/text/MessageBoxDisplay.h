#pragma once
// Alerts as QMessageBox dialogs: panels application-modal, sheets window-modal.
#include "AlertDisplay.h"

#include <QPointer>

#include <vector>

class QMessageBox;

class MessageBoxDisplay : public AlertDisplay {
  public:
    void showPanel(const QString& title, const QString& message, const QString& button) override;
    bool askPanel(const QString& title, const QString& message, const QString& defaultButton,
                  const QString& alternateButton) override;
    bool confirmPanel(const QString& title, const QString& message, const QString& informativeText,
                      const QString& acceptButton, const QString& refuseButton) override;
    // A sheet with the text of one still open on the same window is not shown
    // again: a warning repeated while nobody answers it (the receiver silent
    // for hours) stays one sheet instead of a pile of them.
    void showSheet(QWidget* window, const QString& message, const QString& informativeText,
                   const QString& button) override;
    void beep() override;
    void closePanels() override;

  private:
    // Runs the panel until it is dismissed or closePanels() ends it.
    void run(QMessageBox& box);

    // The sheets shown and not yet dismissed (dismissed ones become null).
    std::vector<QPointer<QMessageBox>> sheets_;
    // The panels running now, innermost last.
    std::vector<QPointer<QMessageBox>> panels_;
};
