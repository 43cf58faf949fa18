#include "GPSDecodeJson.h"

#include "GPSHeadlessOutlets.h"
#include "GPSSignalBand.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

void appendInt(std::string& out, std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void appendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

// Once a receiver named its bands: each band a satellite is received on, with
// the NMEA 4.11 signal id ("0" for a cycle without one), the band's name and
// the strength there.
void appendSignals(std::string& o, const GPSSkySatellite& s) {
    o += ",\"signals\":[";
    for (int k = 0; k < s.signalCount; ++k) {
        const GPSSkySignal& signal = s.bands[static_cast<std::size_t>(k)];
        const char id = signal.id() != 0 ? signal.id() : '0';
        if (k) o += ',';
        o += "{\"id\":\"";
        o += id;
        o += "\",\"band\":\"";
        o += GPSSignalBand(GPSSkyTable::bandSystem(s, signal), id);
        o += "\",\"strength\":";
        appendInt(o, signal.strength);
        o += '}';
    }
    o += ']';
}

// Once a second system was seen: how many satellites are in view and used,
// and every one of them with its system (the talker of the system) and flag.
void appendSky(std::string& o, const GPSSkyTable& sky) {
    appendKey(o, "satsInView");
    appendInt(o, sky.count());
    o += ',';
    appendKey(o, "satsUsed");
    appendInt(o, sky.usedCount());
    o += ',';
    appendKey(o, "sats");
    o += '[';
    for (int i = 0; i < sky.count(); ++i) {
        const GPSSkySatellite& s = sky.at(i);
        if (i) o += ',';
        o += "{\"system\":\"";
        o += GPSSystemCode(s.system);
        o += "\",\"number\":";
        appendInt(o, s.number);
        if (s.placed) {
            o += ",\"elevation\":";
            appendInt(o, s.elevation);
            o += ",\"degrees\":";
            appendInt(o, s.degrees);
        }
        o += ",\"strength\":";
        appendInt(o, s.strength);
        o += ",\"used\":";
        o += s.used ? "true" : "false";
        if (sky.hasSignalIds()) appendSignals(o, s);
        o += '}';
    }
    o += ']';
}

// A number kept as the receiver's digits (checked to be a plain decimal).
void appendNumberText(std::string& o, const char* key, const std::optional<std::string>& text) {
    if (!text) return;
    o += ',';
    appendKey(o, key);
    o += *text;
}

// The keys of the fix's quality and accuracy, each once a sentence brought
// it: "quality", "diffAge", "diffStation", the heights and "gst".
void appendAccuracy(std::string& o, const GPSFixAccuracy& a) {
    if (const auto quality = a.quality()) {
        o += ',';
        appendKey(o, "quality");
        o += '"';
        o += GPSFixQualityName(*quality);
        o += '"';
    }
    appendNumberText(o, "diffAge", a.diffAge());
    if (a.diffStation()) {
        o += ',';
        appendKey(o, "diffStation");
        o += '"';
        o += *a.diffStation(); // digits only
        o += '"';
    }
    appendNumberText(o, "altitudeMsl", a.altitudeMsl());
    appendNumberText(o, "geoidSeparation", a.geoidSeparation());
    appendNumberText(o, "altitudeEllipsoid", a.altitudeEllipsoid());
    if (const auto& gst = a.errorEstimate()) {
        o += ',';
        appendKey(o, "gst");
        o += '{';
        const std::size_t start = o.size();
        const struct {
            const char* key;
            const std::optional<std::string>& text;
        } keys[] = {{"rms", gst->rms},
                    {"semiMajor", gst->semiMajor},
                    {"semiMinor", gst->semiMinor},
                    {"orientation", gst->orientation},
                    {"sigmaLat", gst->sigmaLat},
                    {"sigmaLon", gst->sigmaLon},
                    {"sigmaAlt", gst->sigmaAlt}};
        for (const auto& k : keys) {
            if (!k.text) continue;
            if (o.size() > start) o += ',';
            appendKey(o, k.key);
            o += *k.text;
        }
        o += '}';
    }
}

} // namespace

void GPSDecodeJson::appendString(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void GPSDecodeJson::appendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

const std::string& GPSDecodeJson::lineObject(std::uint64_t lineNumber, const char* handler,
                                             std::int32_t fixQuality,
                                             const GPSHeadlessOutlets& view, const QString* monitor,
                                             bool recognised, const GPSFixAccuracy* accuracy) {
    std::string& o = buffer_;
    o.clear();
    o += "{\"n\":";
    appendInt(o, static_cast<std::int64_t>(lineNumber));
    o += ",\"handler\":\"";
    o += handler;
    o += '"';
    const struct {
        const char* key;
        GPSField field;
    } fields[] = {{"utc", GPSField::utc}, {"lat", GPSField::latitude}, {"lon", GPSField::longitude},
                  {"cog", GPSField::cog}, {"sog", GPSField::sog},      {"fix", GPSField::fix}};
    for (const auto& f : fields) {
        o += ',';
        appendKey(o, f.key);
        appendString(o, view.window.field(f.field).text());
    }
    if (positionFormat_) {
        o += ',';
        appendKey(o, "position");
        const auto& point = view.window.geoPosition;
        appendString(o, point ? QString::fromStdString(GPSPositionText(*point, *positionFormat_))
                              : QString());
    }
    o += ',';
    appendKey(o, "fixQuality");
    appendInt(o, fixQuality);
    o += ',';
    appendKey(o, "stale");
    o += view.window.stale ? "true" : "false";
    o += ',';
    appendKey(o, "dataReady");
    appendInt(o, static_cast<int>(view.dataReady.state));
    o += ',';
    if (view.satellites.sky != nullptr) {
        appendSky(o, *view.satellites.sky);
    } else {
        appendKey(o, "sats");
        o += '[';
        for (std::size_t i = 0; i < view.satellites.records.size(); ++i) {
            const HeadlessSatellite& s = view.satellites.records[i];
            if (i) o += ',';
            o += "{\"number\":";
            appendInt(o, s.number);
            o += ",\"elevation\":";
            appendInt(o, s.elevation);
            o += ",\"degrees\":";
            appendInt(o, s.degrees);
            o += ",\"strength\":";
            appendInt(o, s.strength);
            o += '}';
        }
        o += ']';
    }
    const struct {
        const char* key;
        float value;
    } numbers[] = {{"pdop", view.satellites.pDop},
                   {"hdop", view.satellites.hDop},
                   {"vdop", view.satellites.vDop},
                   {"altitudeFeet", view.satellites.altitude}};
    for (const auto& n : numbers) {
        o += ',';
        appendKey(o, n.key);
        appendFloat(o, n.value);
    }
    o += ',';
    appendKey(o, "meters");
    o += view.satellites.meters ? "true" : "false";
    o += ',';
    appendKey(o, "monitor");
    if (monitor)
        appendString(o, *monitor);
    else
        o += "null";
    o += ',';
    appendKey(o, "recognised");
    o += recognised ? "true" : "false";
    if (accuracy) appendAccuracy(o, *accuracy);
    o += "}\n";
    return o;
}
