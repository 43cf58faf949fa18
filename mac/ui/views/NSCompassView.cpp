#include "NSCompassView.h"

NSCompassView::NSCompassView(QWidget* parent) : DrawListWidget(parent) {}

void NSCompassView::setHeading(unsigned heading) {
    if (tape_.setHeading(heading)) setNeedsDisplay();
}

void NSCompassView::setVariation(float variation) {
    if (tape_.setVariation(variation)) setNeedsDisplay();
}

void NSCompassView::setRange(int range) {
    if (tape_.setRange(range)) setNeedsDisplay();
}

void NSCompassView::disable() {
    if (tape_.disable()) setNeedsDisplay();
}

void NSCompassView::setBackgroundColor(Colour colour) {
    if (tape_.setBackgroundColor(colour)) setNeedsDisplay();
}

DrawList NSCompassView::buildDrawList(SizeF size, const TextMeasure& measure) const {
    return tape_.draw(RectF{0, 0, size.width, size.height}, measure);
}
