#include "MonitorPanel.h"

#include "ui_monitor.h"

MonitorPanel::MonitorPanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::MonitorPanel>()) {
    ui_->setupUi(this);
}

MonitorPanel::~MonitorPanel() = default;

QPlainTextEdit* MonitorPanel::monitorTextView() const {
    return ui_->monitorTextView;
}
QAbstractButton* MonitorPanel::startButton() const {
    return ui_->startButton;
}
QAbstractButton* MonitorPanel::clearButton() const {
    return ui_->clearButton;
}
