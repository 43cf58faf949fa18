#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class MonitorPanel;
}
class QAbstractButton;
class QPlainTextEdit;

// The monitor drawer's content, laid out by monitor.ui: the log view above, the
// start/stop and clear buttons below.
class MonitorPanel : public QWidget {
    Q_OBJECT
  public:
    explicit MonitorPanel(QWidget* parent = nullptr);
    ~MonitorPanel() override;

    QPlainTextEdit* monitorTextView() const;
    QAbstractButton* startButton() const;
    QAbstractButton* clearButton() const;

  private:
    std::unique_ptr<Ui::MonitorPanel> ui_;
};
