/*
 * A lamp widget that hands each state to its DataReadyLamp and, on a real change, repaints and
 * rewords its accessible description. The constructor passes no lookup, so the name is the bare
 * key until texts arrive.
 */
#include "NSDataReadyView.h"

#include "ViewDescription.h"

NSDataReadyView::NSDataReadyView(QWidget* parent) : DrawListWidget(parent) {
    setTextLookup(nullptr);
}

void NSDataReadyView::setTextLookup(TextLookup lookup) {
    text_ = std::move(lookup);
    setAccessibleName(text_ ? text_(QStringLiteral("NSAXLamp")) : QStringLiteral("NSAXLamp"));
    describe();
}

void NSDataReadyView::describe() {
    if (!text_) return; // the texts come with the application's table
    setAccessibleDescription(ViewDescription::lamp(lamp_.state(), text_));
}

void NSDataReadyView::drawDataReady(DataReady state) {
    if (!lamp_.setState(state)) return;
    setNeedsDisplay();
    describe();
}

DrawList NSDataReadyView::buildDrawList(SizeF size, const TextMeasure&) const {
    return lamp_.draw(RectF{0, 0, size.width, size.height});
}
