#include "GPSHeadlessOutlets.h"

#include <cstring>

void HeadlessField::setStringValue(const QString& text) {
    plainText_ = text;
    value_.reset();
}

void HeadlessField::setObjectValue(std::optional<float> value) {
    value_ = value;
    plainText_.clear();
}

namespace {

// Same value, bit for bit (so a NaN matches itself and -0 does not match 0).
bool sameValue(const std::optional<float>& a, const std::optional<float>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(float)) == 0;
}

} // namespace

QString HeadlessField::text() const {
    if (!formatter_) return plainText_;
    if (cached_ && sameValue(cached_->value, value_)) return cached_->text;
    const QVariant object = value_ ? QVariant(*value_) : QVariant();
    cached_ = CachedText{value_, formatter_->stringForObjectValue(object).value_or(QString())};
    return cached_->text;
}

bool HeadlessSatellites::setSatellite(int slot, int number, int elevation, int degrees,
                                      int strength) {
    if (slot < 0 || slot >= kSlots) return false;
    records[static_cast<std::size_t>(slot)] = {number, elevation, degrees, strength};
    return true;
}

void HeadlessSatellites::reset() {
    clear();
    setAltitude(0.0f);
    setDop(0.0f, 0.0f, 0.0f);
}

void HeadlessMonitor::append(const QString& text, bool recognised) {
    if (!hasPending_) {
        hasPending_ = true;
        pending_.recognised = recognised;
    }
    pending_.text += text;
}

void HeadlessMonitor::clear() {
    hasPending_ = false;
    pending_.text.resize(0); // keeps the room
}

HeadlessWindow::HeadlessWindow() {
    latitudeFormatter.setAlign(true);
    longitudeFormatter.setAlign(true);
    field(GPSField::latitude).setFormatter(&latitudeFormatter);
    field(GPSField::longitude).setFormatter(&longitudeFormatter);
    field(GPSField::cog).setFormatter(&cogFormatter);
    field(GPSField::sog).setFormatter(&sogFormatter);
}

GPSHeadlessOutlets::GPSHeadlessOutlets(SpeedUnits units) : settings(units) {}

GPSOutlets GPSHeadlessOutlets::outlets() {
    return OutletsOf(*this, window);
}
