#include "NSSatelliteView.h"

#include "ViewDescription.h"

NSSatelliteView::NSSatelliteView(QWidget* parent) : DrawListWidget(parent) {
    setTextLookup(nullptr);
}

void NSSatelliteView::setTable(const SatelliteTable* table) {
    table_ = table;
    tableChanged();
}

void NSSatelliteView::tableChanged() {
    setNeedsDisplay();
    if (!text_) return; // the texts come with the application's table
    static const SatelliteTable kEmpty;
    setAccessibleDescription(ViewDescription::sky(table_ ? *table_ : kEmpty, text_));
}

void NSSatelliteView::setTextLookup(TextLookup lookup) {
    // Until the application supplies its texts, the keys themselves are shown.
    auto text = [&lookup](const char* key) {
        const QString k = QString::fromLatin1(key);
        return lookup ? lookup(k) : k;
    };
    labels_ = SatelliteLabels{text("NSHDOP"), text("NSHPE"), text("NSALT")};
    setAccessibleName(text("NSAXSatellites"));
    text_ = std::move(lookup);
    tableChanged();
}

DrawList NSSatelliteView::buildDrawList(SizeF size, const TextMeasure& measure) const {
    static const SatelliteTable kEmpty;
    const SatelliteTable& table = table_ ? *table_ : kEmpty;
    // A view taller than its width allows would push the columns and the
    // altitude out at the right: the picture keeps the fitting height, at the
    // top of the view.
    const float fitting = satelliteSkyFittingHeight(size.width, labels_, measure);
    if (size.height <= fitting) return drawSatelliteSky(table, size, labels_, measure);
    DrawList list = drawSatelliteSky(table, {size.width, fitting}, labels_, measure);
    translateDrawList(list, 0, size.height - fitting);
    return list;
}
