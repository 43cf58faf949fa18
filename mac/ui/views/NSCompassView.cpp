/*
 * A compass widget that forwards each call to its CompassTape. It asks for a repaint only when the
 * tape answers that its picture changed. Heading and disable changes also refresh the accessible
 * description, which uses only the enabled state and the heading. Variation, range and background
 * changes repaint without rewording.
 */
#include "NSCompassView.h"

#include "ViewDescription.h"

NSCompassView::NSCompassView(QWidget* parent) : DrawListWidget(parent) {
    setTextLookup(nullptr);
}

void NSCompassView::setTextLookup(TextLookup lookup) {
    text_ = std::move(lookup);
    // Without a lookup the key itself serves as the name.
    setAccessibleName(text_ ? text_(QStringLiteral("NSAXCompass")) : QStringLiteral("NSAXCompass"));
    describe();
}

void NSCompassView::describe() {
    if (!text_) return; // the texts come with the application's table
    setAccessibleDescription(ViewDescription::compass(tape_.enabled(), tape_.heading(), text_));
}

void NSCompassView::setHeading(unsigned heading) {
    if (!tape_.setHeading(heading)) return;
    setNeedsDisplay();
    describe();
}

void NSCompassView::setVariation(float variation) {
    if (tape_.setVariation(variation)) setNeedsDisplay();
}

void NSCompassView::setRange(int range) {
    if (tape_.setRange(range)) setNeedsDisplay();
}

void NSCompassView::disable() {
    // CompassTape::disable always answers true, so this always repaints.
    if (!tape_.disable()) return;
    setNeedsDisplay();
    describe();
}

void NSCompassView::setBackgroundColor(Colour colour) {
    if (tape_.setBackgroundColor(colour)) setNeedsDisplay();
}

DrawList NSCompassView::buildDrawList(SizeF size, const TextMeasure& measure) const {
    return tape_.draw(RectF{0, 0, size.width, size.height}, measure);
}
