#pragma once
// The accuracy drawer's deviation map widget: replays DeviationMap's list.
#include "DeviationMap.h"
#include "DrawListWidget.h"

class DeviationMapView : public DrawListWidget {
    Q_OBJECT
  public:
    explicit DeviationMapView(QWidget* parent = nullptr);

    // A new picture: repainted at the next refresh.
    void setState(DeviationMapState state);
    const DeviationMapState& state() const { return state_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    DrawList buildDrawList(SizeF size, const TextMeasure& measure) const override;

  private:
    DeviationMapState state_;
};
