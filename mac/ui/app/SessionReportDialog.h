#pragma once
// GPS > Session report: the session report of the running session (every
// verified line since the program started), in words and as the JSON object
// `fixwatch --report` prints. A read-only text the keyboard can walk and a
// screen reader can read line by line; opened again, it shows the figures of
// that moment.
#include "SessionReport.h"

#include <QDialog>
#include <QString>

class QPlainTextEdit;

class SessionReportDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SessionReportDialog(QWidget* parent = nullptr);

    // Shows the figures, and the dialog.
    void present(const SessionFigures& figures);
    QPlainTextEdit* text() const { return text_; }

    // The figures in words, one line each.
    static QString readable(const SessionFigures& figures);

  private:
    QPlainTextEdit* text_;
};
