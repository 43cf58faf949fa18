#pragma once
// Alerts as QMessageBox dialogs: panels application-modal, sheets window-modal.
#include "AlertDisplay.h"

class MessageBoxDisplay : public AlertDisplay {
  public:
    void showPanel(const QString& title, const QString& message, const QString& button) override;
    bool askPanel(const QString& title, const QString& message, const QString& defaultButton,
                  const QString& alternateButton) override;
    bool confirmPanel(const QString& title, const QString& message, const QString& informativeText,
                      const QString& acceptButton, const QString& refuseButton) override;
    void showSheet(QWidget* window, const QString& message, const QString& informativeText,
                   const QString& button) override;
    void beep() override;
};
