#include "SatellitePanel.h"

#include "NSSatelliteView.h"
#include "ui_satellites.h"

SatellitePanel::SatellitePanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SatellitePanel>()) {
    ui_->setupUi(this);
}

SatellitePanel::~SatellitePanel() = default;

NSSatelliteView* SatellitePanel::satelliteView() const {
    return ui_->satelliteView;
}
