#include "NSSatelliteView.h"

NSSatelliteView::NSSatelliteView(QWidget* parent) : DrawListWidget(parent) {
    setTextLookup(nullptr);
}

void NSSatelliteView::setTable(const SatelliteTable* table) {
    table_ = table;
    setNeedsDisplay();
}

void NSSatelliteView::setTextLookup(TextLookup lookup) {
    // Until the application supplies its texts, the keys themselves are shown.
    auto text = [&lookup](const char* key) {
        const QString k = QString::fromLatin1(key);
        return lookup ? lookup(k) : k;
    };
    labels_ = SatelliteLabels{text("NSHDOP"), text("NSHPE"), text("NSALT")};
    setNeedsDisplay();
}

DrawList NSSatelliteView::buildDrawList(SizeF size, const TextMeasure& measure) const {
    static const SatelliteTable kEmpty;
    return drawSatelliteSky(table_ ? *table_ : kEmpty, size, labels_, measure);
}
