#pragma once

#include "DataReadyLamp.h"
#include "DrawListWidget.h"
#include "GPSOutlets.h"

// The data-ready lamp of the main window.
class NSDataReadyView : public DrawListWidget, public GPSDataReadyOutlet {
    Q_OBJECT
  public:
    explicit NSDataReadyView(QWidget* parent = nullptr);

    void drawDataReady(int state) override;
    int dataReadyState() const { return lamp_.state(); }

  protected:
    DrawList buildDrawList(SizeF size, const TextMeasure& measure) const override;

  private:
    DataReadyLamp lamp_;
};
