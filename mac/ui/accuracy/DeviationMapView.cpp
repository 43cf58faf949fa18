#include "DeviationMapView.h"

namespace {
// Room for rings that can be told apart and their labels.
constexpr int kMinimumSide = 220;
constexpr int kPreferredSide = 300;
} // namespace

DeviationMapView::DeviationMapView(QWidget* parent) : DrawListWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void DeviationMapView::setState(DeviationMapState state) {
    state_ = std::move(state);
    setNeedsDisplay();
}

QSize DeviationMapView::sizeHint() const {
    return {kPreferredSide, kPreferredSide};
}

QSize DeviationMapView::minimumSizeHint() const {
    return {kMinimumSide, kMinimumSide};
}

DrawList DeviationMapView::buildDrawList(SizeF size, const TextMeasure& measure) const {
    return DeviationMap::draw(state_, size, measure);
}
