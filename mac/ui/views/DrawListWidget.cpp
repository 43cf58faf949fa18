#include "DrawListWidget.h"

#include "DrawReplay.h"

#include <QPainter>

DrawListWidget::DrawListWidget(QWidget* parent) : QWidget(parent) {}

void DrawListWidget::setNeedsDisplay() {
    stale_ = true;
    update();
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
