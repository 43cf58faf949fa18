#pragma once
// Watches the sky plot's clicks for the history drawer, without the sky plot
// knowing: a click on a satellite's label picks it (its signal gets a line of
// its own in the history), a click on the picked one lets it go.
#include "GPSHistorySampler.h"

#include <QObject>
#include <functional>
#include <optional>

class DrawListWidget;

class SkyPickFilter : public QObject {
    Q_OBJECT
  public:
    using Picked = std::function<void(std::optional<GPSPickedSatellite>)>;
    SkyPickFilter(DrawListWidget* skyView, Picked picked);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    DrawListWidget* view_;
    Picked picked_;
    std::optional<GPSPickedSatellite> current_;
};
