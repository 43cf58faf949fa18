#include "MainWindowOutlets.h"

#include "Alert.h"
#include "CompassOutlet.h"
#include "DataReadyOutlet.h"
#include "FieldFont.h"
#include "FormattedField.h"
#include "GPSSettingsController.h"
#include "MainWindow.h"
#include "MonitorOutlet.h"
#include "NSSogFormatter.h"
#include "SatelliteOutlet.h"

#include <QLabel>

void WidgetFieldOutlet::setStringValue(const QString& text) {
    if (auto* field = qobject_cast<FormattedField*>(field_))
        field->setStringValue(text);
    else if (auto* label = qobject_cast<QLabel*>(field_))
        label->setText(text);
}

void WidgetFieldOutlet::setObjectValue(std::optional<float> value) {
    if (auto* field = qobject_cast<FormattedField*>(field_))
        field->setObjectValue(value ? QVariant(*value) : QVariant());
    else if (auto* label = qobject_cast<QLabel*>(field_))
        label->setText(value ? QString::number(*value) : QString());
}

// The field's height and the font size are in the same unit, as the layout
// was drawn: Qt's device-independent pixels (a font sized in typographic points
// would come out a third larger on a 96-dpi screen and be cut off).
void WidgetFieldOutlet::sizeTextToFit() {
    FieldFont::fit(field_);
}

void SpeedUnitsOutlet::setUnits(unsigned units) {
    formatter_.setUnits(units);
}

void CompassViewOutlet::setRange(int degrees) {
    view_.setRange(degrees);
}
void CompassViewOutlet::setHeading(unsigned degrees) {
    view_.setHeading(degrees);
}
void CompassViewOutlet::disable() {
    view_.disable();
}

void DataReadyViewOutlet::drawDataReady(int state) {
    view_.drawDataReady(state);
}

void SatelliteDrawerOutlet::clear() {
    drawer_.clear();
}
bool SatelliteDrawerOutlet::setSatellite(int slot, int number, int elevation, int degrees,
                                         int strength) {
    return drawer_.setSatellite(slot, number, elevation, degrees, strength);
}
void SatelliteDrawerOutlet::update() {
    drawer_.update();
}
void SatelliteDrawerOutlet::setMeters(bool meters) {
    drawer_.setMeters(meters);
}
void SatelliteDrawerOutlet::setDop(float pDop, float hDop, float vDop) {
    drawer_.setDop(pDop, hDop, vDop);
}
void SatelliteDrawerOutlet::setAltitude(float feet) {
    drawer_.setAltitude(feet);
}
void SatelliteDrawerOutlet::reset() {
    drawer_.reset();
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
    case GPSSatelliteSystem::unknown:
        break;
    }
    return '?';
}

} // namespace

void SatelliteDrawerOutlet::setSky(const GPSSkyTable& sky) {
    std::vector<SkySatellite> satellites;
    satellites.reserve(static_cast<std::size_t>(sky.count()));
    for (int i = 0; i < sky.count(); ++i) {
        const GPSSkySatellite& s = sky.at(i);
        satellites.push_back({systemLetter(s.system), s.number, s.elevation, s.degrees, s.strength,
                              s.placed, s.used});
    }
    drawer_.setSky(std::move(satellites));
}

void MonitorDrawerOutlet::append(const QString& text, bool recognised) {
    monitor_.append(text, recognised);
}

void MainWindowOutlet::center() {
    if (auto* main = qobject_cast<MainWindow*>(window_)) main->center();
}

void MainWindowOutlet::makeKeyAndOrderFront() {
    if (!window_) return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void MainWindowOutlet::close() {
    if (window_) window_->close();
}

QSizeF MainWindowOutlet::minSize() const {
    return window_ ? QSizeF(window_->minimumSize()) : QSizeF();
}

void MainWindowOutlet::beep() {
    Alert::beep();
}

void MainWindowOutlet::showMessageWithKey(const QString& key, const QString& informativeText) {
    Alert::showMessageWithKey(window_, key, informativeText);
}

QString AlertTextsOutlet::localizedStringWithKey(const QString& key) const {
    return Alert::localizedStringWithKey(key).value_or(QString());
}

bool SettingsDrawerOutlet::canConnect() const {
    return settings_.canConnect();
}
std::optional<QString> SettingsDrawerOutlet::port() const {
    return settings_.port();
}
std::optional<QString> SettingsDrawerOutlet::rate() const {
    return settings_.rate();
}
unsigned SettingsDrawerOutlet::units() const {
    return settings_.units();
}
bool SettingsDrawerOutlet::getGPSSettingsSelection() {
    return settings_.getGPSSettingsSelection();
}
void SettingsDrawerOutlet::open() {
    settings_.open();
}
