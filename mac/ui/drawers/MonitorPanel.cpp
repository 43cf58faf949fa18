#include "MonitorPanel.h"

#include "BandedScroller.h"
#include "ui_monitor.h"

#include <QPlainTextEdit>

MonitorPanel::MonitorPanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::MonitorPanel>()) {
    ui_->setupUi(this);
    // Repainted with every burst of sentences: see BandedScroller.
    QPlainTextEdit* view = ui_->monitorTextView;
    view->setVerticalScrollBar(new BandedScroller(Qt::Vertical, view));
    view->setHorizontalScrollBar(new BandedScroller(Qt::Horizontal, view));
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
