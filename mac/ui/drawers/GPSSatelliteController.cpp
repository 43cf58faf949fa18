#include "GPSSatelliteController.h"

#include "NSSatelliteView.h"
#include "SatelliteTableModel.h"

#include <QWidget>

namespace {
constexpr qreal kOpaque = 1.0;
constexpr qreal kSeeThrough = 0.7;
} // namespace

GPSSatelliteController::GPSSatelliteController(QObject* parent) : QObject(parent) {}

void GPSSatelliteController::setOutlets(QWidget* satelliteDrawer, NSSatelliteView* satelliteView) {
    satelliteDrawer_ = satelliteDrawer;
    satelliteView_ = satelliteView;
    if (satelliteView_) satelliteView_->setTable(&table_);
}

void GPSSatelliteController::setTableModel(SatelliteTableModel* model) {
    tableModel_ = model;
}

void GPSSatelliteController::awakeFromNib() {
    table_.clear();
    setDop(0, 0, 0);
    if (satelliteDrawer_) satelliteDrawer_->show();
}

void GPSSatelliteController::clear() {
    table_.clear();
}

Satellite* GPSSatelliteController::satellite(int index) {
    return table_.satellite(index);
}

bool GPSSatelliteController::setSatellite(int slot, int number, int elevation, int degrees,
                                          int strength) {
    Satellite* record = satellite(slot);
    if (record == nullptr) return false;
    record->set(number, elevation, degrees, strength);
    return true;
}

void GPSSatelliteController::update() {
    if (satelliteView_) satelliteView_->tableChanged();
    if (tableModel_ == nullptr || table_.multiSystem()) return;
    // A GPS-only receiver: the twelve slots, one cycle of one band.
    const std::uint32_t gps = GPSSkyTable::sourceOf('G', 'P', 0);
    slotSky_.beginCycle(gps);
    for (int i = 0; i < SatelliteTable::kSlots; ++i) {
        const Satellite* record = table_.satellite(i);
        if (record == nullptr || record->number() == 0) continue;
        GPSSkySatellite sat;
        sat.system = GPSSatelliteSystem::gps;
        sat.number = record->number();
        sat.placed = record->elevation() != kUnplacedElevation;
        sat.elevation = sat.placed ? record->elevation() : 0;
        sat.degrees = sat.placed ? record->degrees() : 0;
        sat.strength = record->strength();
        slotSky_.report(gps, sat);
    }
    slotSky_.endCycle(gps);
    slotSky_.clearUsed();
    for (int i = 0; i < slotSky_.count(); ++i)
        if (table_.used(slotSky_.at(i).number))
            slotSky_.markUsed(GPSSatelliteSystem::gps, slotSky_.at(i).number);
    tableModel_->setSky(slotSky_);
}

// Every GSA sets the unit before its dilution: a changed unit redraws then, so
// the texts switch even while the values and the satellites stay the same.
void GPSSatelliteController::setMeters(bool meters) {
    if (table_.setMeters(meters)) update();
}

void GPSSatelliteController::setDop(float pDop, float hDop, float vDop) {
    if (table_.setDop(pDop, hDop, vDop)) update();
}

void GPSSatelliteController::setAltitude(float feet) {
    if (table_.setAltitude(feet)) update();
}

void GPSSatelliteController::setUsed(const std::vector<std::int32_t>& numbers) {
    if (table_.setUsed(numbers)) update();
}

void GPSSatelliteController::reset() {
    table_.reset();
    slotSky_.clear();
    if (tableModel_) tableModel_->clear();
    // The records were emptied without a redraw of their own.
    update();
}

void GPSSatelliteController::setSky(std::vector<SkySatellite> sky) {
    if (table_.setSky(std::move(sky))) update();
}

namespace {

// The drawer marks each system with the letter its users know it by.
char systemLetter(GPSSatelliteSystem system) {
    switch (system) {
    case GPSSatelliteSystem::gps:
        return 'G';
    case GPSSatelliteSystem::glonass:
        return 'R';
    case GPSSatelliteSystem::galileo:
        return 'E';
    case GPSSatelliteSystem::beidou:
        return 'C';
    case GPSSatelliteSystem::qzss:
        return 'J';
    case GPSSatelliteSystem::navic:
        return 'I';
    case GPSSatelliteSystem::sbas:
        return 'S';
    case GPSSatelliteSystem::unknown:
        break;
    }
    return '?';
}

} // namespace

void GPSSatelliteController::setSky(const GPSSkyTable& sky) {
    std::vector<SkySatellite> satellites;
    satellites.reserve(static_cast<std::size_t>(sky.count()));
    for (int i = 0; i < sky.count(); ++i) {
        const GPSSkySatellite& s = sky.at(i);
        satellites.push_back({systemLetter(s.system), s.number, s.elevation, s.degrees, s.strength,
                              s.placed, s.used, s.signalCount});
    }
    setSky(std::move(satellites));
    if (tableModel_) tableModel_->setSky(sky);
}

void GPSSatelliteController::close() {
    reset();
    if (satelliteDrawer_) satelliteDrawer_->hide();
}

void GPSSatelliteController::setTransparent(bool transparent) {
    if (!satelliteView_) return;
    satelliteView_->window()->setWindowOpacity(transparent ? kOpaque : kSeeThrough);
}
