// The displayed fix state of GPSController: the two shared setters of the
// handlers, the fields, the no-position watch and the monitor relay.
#include "GPSController.h"
#include "GPSFieldValue.h"
#include "GPSGeoPosition.h"
#include "GPSValueRanges.h"

namespace {

// Valid positions lie strictly inside these bounds; the -1000 marker of an
// unreadable coordinate falls outside too.
constexpr float kLatitudeLimit = 90.0f;
constexpr float kLongitudeLimit = 180.0f;
// "hhmmss": a time field shorter than this is not shown.
constexpr std::size_t kUtcDigits = 6;

bool filled(const GPSController::Field& f) {
    return f && !f->empty();
}

// Fix quality from the status of RMC / GLL ("A" or "V") or GGA (a digit).
// RMC and GLL only say whether there is a fix: a valid one keeps the quality
// GGA gave (DGPS stays DGPS), and is a plain GPS fix after none.
std::int32_t fixFromStatus(const GPSController::Field& status, std::int32_t quality) {
    const bool valid = !filled(status) || (*status)[0] == 'A'; // GLL of the older form: a fix
    if (valid) return quality > 0 ? quality : 1;
    if ((*status)[0] == 'V') return 0;
    return GPSFieldDigits(*status);
}

} // namespace

void GPSController::setPosition(const Field& utc, const Field& latitude, const Field& northSouth,
                                const Field& longitude, const Field& eastWest, const Field& status,
                                const Field& altitude) {
    fix_ = fixFromStatus(status, fix_);
    setStale(fix_ == 0);

    if (utc && utc->size() >= kUtcDigits) {
        const QString time = formatUtcToLocal(utc);
        if (!time.isEmpty()) out_.gpsWindow.setStringValue(GPSField::utc, time);
    }

    if (filled(altitude)) {
        const float metres = GPSFieldFloat(*altitude);
        // Without a fix, an altitude of exactly 0 is the placeholder of a
        // receiver that has none, like the zeros of its position.
        if (GPSAltitudeValid(metres) && !(fix_ == 0 && metres == 0.0f)) {
            // The unit is the chosen one from the first altitude on, not from
            // the first GSA.
            out_.gpsSatelliteController.setMeters(out_.gpsSettingsController.units() ==
                                                  SpeedUnits::kKilometers);
            out_.gpsSatelliteController.setAltitude(metres * kFeetPerMetre);
            altitudeMetres_ = metres;
        }
    }

    if (filled(latitude) && filled(longitude)) {
        const float lon = NMEA::position(longitude, eastWest);
        const float lat = NMEA::position(latitude, northSouth);
        // A receiver without a fix fills in exact zeros for a position it
        // does not have (a cold start): never shown as a place.
        if (fix_ == 0 && lat == 0.0f && lon == 0.0f) {
            out_.gpsWindow.setObjectValue(GPSField::latitude, std::nullopt);
            out_.gpsWindow.setObjectValue(GPSField::longitude, std::nullopt);
            out_.gpsWindow.setGeoPosition(std::nullopt, std::nullopt);
        }
        if (fix_ == 0) return;
        if (lon > -kLongitudeLimit && lon < kLongitudeLimit && lat > -kLatitudeLimit &&
            lat < kLatitudeLimit) {
            out_.gpsWindow.setObjectValue(GPSField::latitude, lat);
            out_.gpsWindow.setObjectValue(GPSField::longitude, lon);
            out_.gpsWindow.setGeoPosition(
                GPSGeoPointOf(*latitude, northSouth.value_or(std::string()), *longitude,
                              eastWest.value_or(std::string())),
                altitudeMetres_);
            resetPositionDate();
        }
    }
}

// The receiver said whether it has a fix: without one, the position, course
// and speed shown are the last ones and are drawn as such.
void GPSController::setStale(bool stale) {
    if (stale == stale_) return;
    stale_ = stale;
    out_.gpsWindow.setStale(stale);
}

void GPSController::setCogSog(const Field& course, const Field& speed) {
    // A course or speed out of its range is left out, as an empty field is.
    if (filled(course) && GPSCourseValid(GPSFieldFloat(*course))) {
        cog_ = GPSFieldFloat(*course);
        out_.gpsWindow.setObjectValue(GPSField::cog, cog_);
        std::uint32_t heading = 0;
        if (GPSHeadingOf(cog_, &heading)) out_.compassView.setHeading(heading);
    }
    if (filled(speed) && GPSMagnitudeValid(GPSFieldFloat(*speed))) {
        // The unit is taken afresh for every speed, so a change in the settings
        // shows at the next speed value.
        out_.sogFormatter.setUnits(out_.gpsSettingsController.units());
        sog_ = GPSFieldFloat(*speed);
        out_.gpsWindow.setObjectValue(GPSField::sog, sog_);
    }
}

// 123519.00 -> "12:35:19": the time stays UTC; the fraction is dropped. A
// time that does not exist ("999999") gives "".
QString GPSController::formatUtcToLocal(const Field& utc) {
    if (!utc || !GPSUtcValid(*utc)) return QString();
    const std::string& hhmmss = *utc;
    const char text[] = {hhmmss[0], hhmmss[1], ':',       hhmmss[2],
                         hhmmss[3], ':',       hhmmss[4], hhmmss[5]};
    return QString::fromLatin1(text, static_cast<qsizetype>(sizeof text));
}

void GPSController::clearFields() {
    out_.gpsWindow.setStringValue(GPSField::utc, QString());
    out_.gpsWindow.setObjectValue(GPSField::latitude, std::nullopt);
    out_.gpsWindow.setObjectValue(GPSField::longitude, std::nullopt);
    altitudeMetres_.reset();
    out_.gpsWindow.setGeoPosition(std::nullopt, std::nullopt);
    out_.gpsWindow.setObjectValue(GPSField::sog, std::nullopt);
    out_.gpsWindow.setObjectValue(GPSField::cog, std::nullopt);
    out_.gpsWindow.setObjectValue(GPSField::fix, std::nullopt);
    setStale(false);
}

void GPSController::resetPositionDate() {
    positionDate_ = timing_.now();
}

// Runs every positionTimerInterval: while connected, warns once per
// noPositionTimeout without a valid position.
void GPSController::positionTimer() {
    if (!hasConnection()) return;
    if (timing_.now() - positionDate_ <= timing_.noPositionTimeout) return;
    resetPositionDate();
    out_.dataReadyView.drawDataReady(DataReady::kNoData);
    out_.gpsWindow.beep();
    out_.gpsWindow.showMessageWithKey(QStringLiteral("NSNoGPSPositionData"), QString());
}

void GPSController::updateMonitor(const std::optional<QString>& text) {
    if (!text) return;
    out_.gpsMonitorController.append(*text, false);
    out_.gpsMonitorController.append(QStringLiteral("\n"), false);
}

// The line as a C string: it ends where the checksum test cut it. Bytes are
// taken one character each (Latin-1), so no byte of the line is lost or
// merged, whatever arrived on the wire.
void GPSController::updateMonitor(const std::string& line, bool recognised) {
    const auto end = line.find('\0');
    const std::size_t length = end == std::string::npos ? line.size() : end;
    out_.gpsMonitorController.append(
        QString::fromLatin1(line.data(), static_cast<qsizetype>(length)), recognised);
    out_.gpsMonitorController.append(QStringLiteral("\n"), recognised);
}
