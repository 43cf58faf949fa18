#include "NSDataReadyView.h"

NSDataReadyView::NSDataReadyView(QWidget* parent) : DrawListWidget(parent) {}

void NSDataReadyView::drawDataReady(int state) {
    if (lamp_.setState(state)) setNeedsDisplay();
}

DrawList NSDataReadyView::buildDrawList(SizeF size, const TextMeasure&) const {
    return lamp_.draw(RectF{0, 0, size.width, size.height});
}
