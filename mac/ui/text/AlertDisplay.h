#pragma once
// How alerts reach the user. The program uses MessageBoxDisplay; tests put in a
// display of their own so that no modal dialog ever blocks them.
#include <QString>

class QWidget;

class AlertDisplay {
  public:
    virtual ~AlertDisplay() = default;

    // An application-modal panel with one button; returns when it is dismissed.
    virtual void showPanel(const QString& title, const QString& message, const QString& button) = 0;
    // An application-modal panel with two buttons; true when the default one
    // was pressed.
    virtual bool askPanel(const QString& title, const QString& message,
                          const QString& defaultButton, const QString& alternateButton) = 0;
    // An application-modal question whose default answer is the refusal: the
    // refusing button is the default (Return) and Escape or closing the panel
    // refuses too. True only when the accepting button was pressed.
    virtual bool confirmPanel(const QString& title, const QString& message,
                              const QString& informativeText, const QString& acceptButton,
                              const QString& refuseButton) = 0;
    // A sheet on the window (window-modal) with one button; returns at once.
    virtual void showSheet(QWidget* window, const QString& message, const QString& informativeText,
                           const QString& button) = 0;
    // The system beep.
    virtual void beep() = 0;
    // The program quits: every panel open now returns at once, as dismissed
    // (a question as refused), and every sheet goes.
    virtual void closePanels() = 0;
};
