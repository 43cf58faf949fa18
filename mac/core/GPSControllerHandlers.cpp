// The sentence handlers of GPSController: one per decoded sentence type, plus
// the catch-all that shows every other "$" sentence as not decoded.
#include "GPSController.h"
#include "GPSFieldValue.h"
#include "GPSValueRanges.h"
#include "NMEAFields.h"

#include <algorithm>
#include <string_view>

namespace {

// GSV: four satellites per message, each four fields from field 4 on.
constexpr int kSatellitesPerMessage = 4;
constexpr int kFieldsPerSatellite = 4;
constexpr int kFirstSatelliteField = 4;

bool present(const GPSController::Field& f) {
    return f.has_value();
}
bool filled(const GPSController::Field& f) {
    return f && !f->empty();
}

// A dilution of precision as the drawer takes it: 0 for an empty field and
// for one that holds no dilution (negative, infinite).
float dilution(const GPSController::Field& f) {
    if (!filled(f)) return 0.0f;
    const float value = GPSFieldFloat(*f);
    return GPSMagnitudeValid(value) ? value : 0.0f;
}

} // namespace

// Every decoding handler first lights the lamp and shows the line as decoded,
// whether or not the sentence carries a fix.
void GPSController::beginDecodedSentence(const std::string& line) {
    out_.dataReadyView.drawDataReady(DataReady::kDecoded);
    updateMonitor(line, true);
    // A satellite-system talker other than GP: the receiver tracks more than
    // GPS, and the drawer shows every system from now on. An instrument's
    // talker (an echo sounder's EC, an inertial unit's IN) says nothing of it.
    if (!multiSystem_ && line.size() >= 3 && (line[1] != 'G' || line[2] != 'P') &&
        GPSSatelliteTalker(std::string_view(line).substr(1, 2))) {
        multiSystem_ = true;
        out_.gpsSatelliteController.setSky(sky_);
    }
    if (line.size() < 6 || line.compare(3, 3, "GSA") != 0) previousWasGsa_ = false;
}

namespace {
constexpr int kGsvHeaderFields = 4;
constexpr int kGsaSystemIdField = 18;
} // namespace

// $GLGSV,3,1,10,66,37,078,27,67,62,349,26,68,20,296,25,75,04,018,   (cut at '*')
// $GAGSV,1,1,02,11,45,120,38,12,30,210,,7   (NMEA 4.11: the signal id last)
void GPSController::updateSkyGSV(const std::string& line, const NMEAFields& f) {
    // Views into the line, not copies: this runs for every GSV of every talker.
    const std::string_view messages = f.view(1);
    const std::string_view message = f.view(2);
    if (messages.empty() || message.empty()) return;
    const int fields = static_cast<int>(std::min<std::size_t>(f.count(), 1000));
    const int afterHeader = fields > kGsvHeaderFields ? fields - kGsvHeaderFields : 0;
    // A field left over after the blocks is the signal id; each signal of a
    // talker is a cycle of its own.
    char signal = 0;
    if (afterHeader % kFieldsPerSatellite == 1 && !f.view(fields - 1).empty())
        signal = f.view(fields - 1)[0];
    if (signal == '0') signal = 0; // id 0: the receiver's one band, as no id
    const std::uint32_t source = GPSSkyTable::sourceOf(line[1], line[2], signal);
    const GPSSatelliteSystem talker = GPSSystemOfTalker(std::string_view(line).substr(1, 2));
    const std::int32_t messageNumber = GPSFieldInt(message);
    sky_.beginMessage(source, messageNumber);
    const int blocks = std::min(afterHeader / kFieldsPerSatellite, kSatellitesPerMessage);
    for (int j = 0; j < blocks; ++j) {
        const int first = kFirstSatelliteField + kFieldsPerSatellite * j;
        const std::string_view number = f.view(first);
        if (number.empty()) continue;
        GPSSkySatellite sat;
        sat.number = GPSFieldInt(number);
        if (!GPSSatelliteInSentenceValid(talker, sat.number)) continue;
        sat.system = GPSSystemOfSatellite(talker, sat.number);
        // A value out of its range counts as an empty field.
        const std::string_view elevationField = f.view(first + 1);
        const std::string_view azimuthField = f.view(first + 2);
        const std::string_view snr = f.view(first + 3);
        const std::int32_t elevation = GPSFieldInt(elevationField);
        const std::int32_t azimuth = GPSFieldInt(azimuthField);
        sat.placed = !elevationField.empty() && GPSElevationValid(elevation) &&
                     !azimuthField.empty() && GPSAzimuthValid(azimuth);
        if (sat.placed) {
            sat.elevation = elevation;
            sat.degrees = azimuth;
        }
        if (!snr.empty() && GPSSignalValid(GPSFieldInt(snr))) sat.strength = GPSFieldInt(snr);
        sky_.report(source, sat);
    }
    if (messageNumber >= 1 && messageNumber == GPSFieldInt(messages)) {
        sky_.endCycle(source);
        out_.gpsSatelliteController.setSky(sky_);
    }
}

// $GNGSA,A,3,67,83,76,82,68,,,,,,,,1.56,0.91,1.27,2   (NMEA 4.11: the system id last)
void GPSController::updateSkyGSA(const std::string& line, const NMEAFields& f) {
    if (!previousWasGsa_) sky_.clearUsed();
    previousWasGsa_ = true;
    const std::string_view id =
        f.count() == kGsaSystemIdField + 1 ? f.view(kGsaSystemIdField) : std::string_view{};
    const bool hasId = !id.empty();
    const GPSSatelliteSystem bySentence =
        hasId ? GPSSystemOfId(GPSFieldInt(id))
              : GPSSystemOfTalker(std::string_view(line).substr(1, 2));
    for (int k = 3; k <= 14; ++k) {
        const std::string_view used = f.view(k);
        if (used.empty()) continue;
        const std::int32_t number = GPSFieldInt(used);
        // SBAS has no system id of its own: it comes in the GPS sentence.
        const GPSSatelliteSystem system = GPSSystemOfSatellite(bySentence, number);
        if (!GPSSatelliteNumberValid(system, number)) continue;
        sky_.markUsed(system, number);
    }
    out_.gpsSatelliteController.setSky(sky_);
}

// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
void GPSController::updatePositionRMC(const std::string& line) {
    beginDecodedSentence(line);
    const NMEAFields f(line);
    setPosition(f.field(1), f.field(3), f.field(4), f.field(5), f.field(6), f.field(2),
                std::nullopt);
    setCogSog(f.field(8), f.field(7));
    accuracy_.readRMC(f);
    accuracyChanged();
}

// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
void GPSController::updatePositionGGA(const std::string& line) {
    beginDecodedSentence(line);
    const NMEAFields f(line);
    setPosition(f.field(1), f.field(2), f.field(3), f.field(4), f.field(5), f.field(6), f.field(9));
    accuracy_.readGGA(f);
    accuracyChanged();
    historyEpoch(f);
}

// $GPGLL,4916.45,N,12311.12,W,225444,A*31   (older receivers end after the time)
void GPSController::updatePositionGLL(const std::string& line) {
    beginDecodedSentence(line);
    const NMEAFields f(line);
    setPosition(f.field(5), f.field(1), f.field(2), f.field(3), f.field(4), f.field(6),
                std::nullopt);
}

// $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48
void GPSController::updateCourseVTG(const std::string& line) {
    beginDecodedSentence(line);
    const NMEAFields f(line);
    setCogSog(f.field(1), f.field(5));
}

// $GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74
void GPSController::updateSatelliteGSV(const std::string& line) {
    beginDecodedSentence(line);
    // Only a satellite system's talker brings satellites.
    if (!GPSSatelliteTalker(std::string_view(line).substr(1, 2))) return;
    const NMEAFields f(line);
    if (multiSystem_) updateSkyGSV(line, f);
    if (f.has(3)) historyGpsInView_ = GPSFieldInt(f.view(3));
    // Fields 1 to 19 are read as views: every one of them is kept by the
    // split, so a field that is there is view(index) exactly.
    if (!f.has(1) || !f.has(2)) return;
    const std::int32_t messageNumber = GPSFieldInt(f.view(2));
    const std::int32_t messageCount = GPSFieldInt(f.view(1));
    if (messageNumber == 1) out_.gpsSatelliteController.clear();
    const GPSSatelliteSystem talker = GPSSystemOfTalker(std::string_view(line).substr(1, 2));
    for (int j = 0; j < kSatellitesPerMessage; ++j) {
        const int first = kFirstSatelliteField + kFieldsPerSatellite * j;
        if (!f.has(first) || !f.has(first + 1) || !f.has(first + 2) || !f.has(first + 3)) continue;
        // Worked out in 64 bits: a message number from the line must not
        // overflow; a slot outside the drawer's twelve is simply not there.
        const std::int64_t slot =
            (static_cast<std::int64_t>(messageNumber) - 1) * kSatellitesPerMessage + j;
        if (slot < INT32_MIN || slot > INT32_MAX) continue;
        // A satellite of no system's numbers is not shown; a position out of
        // range leaves it unplaced (elevation -1, which the view draws no
        // marker for), a signal out of range untracked.
        const std::int32_t number = GPSFieldInt(f.view(first));
        if (!GPSSatelliteInSentenceValid(talker, number)) continue;
        std::int32_t elevation = GPSFieldInt(f.view(first + 1));
        std::int32_t azimuth = GPSFieldInt(f.view(first + 2));
        if (!GPSElevationValid(elevation) || !GPSAzimuthValid(azimuth)) {
            elevation = kUnplacedElevation;
            azimuth = 0;
        }
        std::int32_t strength = GPSFieldInt(f.view(first + 3));
        if (!GPSSignalValid(strength)) strength = 0;
        out_.gpsSatelliteController.setSatellite(static_cast<int>(slot), number, elevation, azimuth,
                                                 strength);
    }
    if (messageNumber == messageCount) out_.gpsSatelliteController.update();
}

// $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
void GPSController::updateSatelliteGSA(const std::string& line) {
    beginDecodedSentence(line);
    const NMEAFields f(line);
    const Field mode = f.field(1);
    const Field type = f.field(2);
    const Field pdopField = f.field(15);
    const Field hdopField = f.field(16);
    const Field vdopField = f.field(17);
    if (GPSSatelliteTalker(std::string_view(line).substr(1, 2))) {
        if (multiSystem_) {
            updateSkyGSA(line, f);
        } else {
            std::vector<std::int32_t> used;
            for (int k = 3; k <= 14; ++k)
                if (!f.view(k).empty()) used.push_back(GPSFieldInt(f.view(k)));
            out_.gpsSatelliteController.setUsed(used);
        }
    }
    if (!present(mode) || !present(type)) return;

    // The keys are literals, so no key text is built for each sentence.
    auto text = [this](const QString& key) { return out_.texts.localizedStringWithKey(key); };
    const QString modeText = text(filled(mode) && (*mode)[0] == 'A' ? QStringLiteral("NSAutomatic")
                                                                    : QStringLiteral("NSManual"));
    QString typeText;
    if (filled(type)) {
        switch (GPSFieldInt(*type)) {
        case 2:
            typeText = text(QStringLiteral("NS2D"));
            setStale(false);
            break;
        case 3:
            typeText = text(QStringLiteral("NS3D"));
            setStale(false);
            break;
        default:
            typeText = text(QStringLiteral("NSNoFix"));
            fix_ = 0;
            setStale(true);
            break;
        }
    }
    // Every quality GGA names has its text (RTK fixed and float, PPS, an
    // estimated fix ...); only a number outside them is invalid.
    const std::optional<GPSFixQuality> quality = GPSFixQualityOfNumber(fix_);
    const QString qualityText =
        text(QLatin1String(quality ? GPSFixQualityTextKey(*quality) : "NSInvalid"));

    const float pdop = dilution(pdopField);
    const float hdop = dilution(hdopField);
    const float vdop = dilution(vdopField);
    historyPdop_ = filled(pdopField) ? std::optional<double>(pdop) : std::nullopt;
    historyHdop_ = filled(hdopField) ? std::optional<double>(hdop) : std::nullopt;

    const QString dash = QStringLiteral("-");
    out_.gpsWindow.setStringValue(GPSField::fix,
                                  fix_ != 0 ? qualityText + dash + modeText + dash + typeText
                                            : qualityText + dash + typeText);
    out_.gpsSatelliteController.setMeters(out_.gpsSettingsController.units() ==
                                          SpeedUnits::kKilometers);
    out_.gpsSatelliteController.setDop(pdop, hdop, vdop);
}

// $PSRF150,1*3E   (any "$" sentence without a handler of its own)
void GPSController::updateUnknown(const std::string& line) {
    if (line.empty() || line[0] != '$') return;
    out_.dataReadyView.drawDataReady(DataReady::kUndecoded);
    updateMonitor(line, false);
    readAccuracySentence(line);
}

// $GPGST,123519,1.5,0.012,0.008,35.2,0.010,0.009,0.020
// $GNGNS,123519,4807.038,N,01131.000,E,RR,12,0.9,545.4,46.9,1.2,0031
// The window has no field of their own for them: the lamp and the monitor
// show them as before, and the accuracy drawer takes their figures.
void GPSController::readAccuracySentence(const std::string& line) {
    if (line.size() < 6 || line[1] == 'P') return; // a proprietary sentence of its own
    const std::string_view type = std::string_view(line).substr(3, 3);
    if (type == "GST") {
        accuracy_.readGST(NMEAFields(line));
    } else if (type == "GNS") {
        accuracy_.readGNS(NMEAFields(line));
    } else {
        return;
    }
    accuracyChanged();
}

void GPSController::accuracyChanged() {
    if (accuracyOutlet_) accuracyOutlet_->accuracyChanged(accuracy_);
}

// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
void GPSController::historyEpoch(const NMEAFields& f) {
    if (!historyOutlet_) return;
    GPSHistoryEpoch epoch;
    if (const Field utc = f.field(1); filled(utc)) epoch.utc = *utc;
    if (multiSystem_) epoch.sky = &sky_;
    epoch.gpsInView = historyGpsInView_;
    if (f.has(7)) epoch.gpsUsed = GPSFieldInt(f.view(7));
    epoch.hdop = historyHdop_;
    epoch.pdop = historyPdop_;
    epoch.quality = accuracy_.quality();
    if (const auto& msl = accuracy_.altitudeMsl()) epoch.altitude = GPSFieldFloat(*msl);
    epoch.speed = sog_;
    historyOutlet_->historyEpoch(epoch);
}
