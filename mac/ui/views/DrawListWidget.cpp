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
    connect(repaint_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void DrawListWidget::setNeedsDisplay() {
    stale_ = true;
    if (repaint_->isActive()) return;
    // A burst of sentences is handled in one go, and Qt gathers the updates
    // it asks for into one repaint, painted with the window's other changes.
    // Only when the view was painted less than a refresh ago does the repaint
    // wait for the rest of that refresh: lines that come faster than the
    // screen refreshes still cost at most one repaint per refresh.
    const qint64 since = painted_.isValid() ? painted_.elapsed() : kRepaintGatherMs;
    if (since >= kRepaintGatherMs)
        update();
    else
        repaint_->start(static_cast<int>(kRepaintGatherMs - since));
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
    painted_.start();
    QPainter painter(this);
    replayDrawList(painter, drawList(), float(height()), &palette());
}

void DrawListWidget::resizeEvent(QResizeEvent* event) {
    stale_ = true;
    QWidget::resizeEvent(event);
}
