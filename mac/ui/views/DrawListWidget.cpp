#include "DrawListWidget.h"

#include "DrawReplay.h"

#include <QPainter>
#include <QTimer>

namespace {

// One screen refresh: the longest a repaint waits for more changes.
constexpr int kRepaintGatherMs = 16;

} // namespace

DrawListWidget::DrawListWidget(QWidget* parent) : QWidget(parent), repaint_(new QTimer(this)) {
    repaint_->setSingleShot(true);
    repaint_->setInterval(kRepaintGatherMs);
    connect(repaint_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void DrawListWidget::setNeedsDisplay() {
    stale_ = true;
    if (!repaint_->isActive()) repaint_->start();
}

const DrawList& DrawListWidget::drawList() {
    if (stale_) {
        list_ = buildDrawList(SizeF{float(width()), float(height())}, qtTextMeasure(this));
        stale_ = false;
        ++rebuilds_;
    }
    return list_;
}

void DrawListWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    replayDrawList(painter, drawList(), float(height()), &palette());
}

void DrawListWidget::resizeEvent(QResizeEvent* event) {
    stale_ = true;
    QWidget::resizeEvent(event);
}
