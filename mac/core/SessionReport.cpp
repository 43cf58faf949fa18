#include "SessionReport.h"

#include "DeviationStatistics.h"
#include "GPSController.h"
#include "GPSLineFramer.h"
#include "LocalEastNorth.h"
#include "NMEA.h"
#include "NMEAFields.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr double kDay = 86400.0;

std::optional<double> number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "hhmmss.ss" as seconds of the day.
std::optional<double> utcSeconds(std::string_view utc) {
    if (utc.size() < 6) return std::nullopt;
    const auto hours = number(utc.substr(0, 2));
    const auto minutes = number(utc.substr(2, 2));
    const auto seconds = number(utc.substr(4));
    if (!hours || !minutes || !seconds || *hours >= 24 || *minutes >= 60 || *seconds >= 61)
        return std::nullopt;
    return *hours * 3600.0 + *minutes * 60.0 + *seconds;
}

// "ddmm.mmmm" (or "dddmm.mmmm") with its hemisphere letter, as degrees.
std::optional<double> degrees(std::string_view value, std::string_view hemisphere, char negative) {
    const auto raw = number(value);
    if (!raw || hemisphere.size() != 1) return std::nullopt;
    const double whole = std::floor(*raw / 100.0);
    const double result = whole + (*raw - whole * 100.0) / 60.0;
    return hemisphere[0] == negative ? -result : result;
}

std::optional<std::size_t> systemIndex(std::string_view talker) {
    if (talker == "BD") talker = "GB";
    for (std::size_t i = 0; i < SessionFigures::kSystems; ++i)
        if (talker == SessionFigures::kSystemKeys[i]) return i;
    return std::nullopt;
}

SessionSpread spread(std::vector<double> values) {
    SessionSpread s;
    s.min = *std::min_element(values.begin(), values.end());
    s.max = *std::max_element(values.begin(), values.end());
    s.median = DeviationStatistics::percentile(values, 0.5);
    return s;
}

// Six decimals are more than any of the figures carries; beyond them only the
// binary fractions of the sums would show.
void appendNumber(std::string& out, double value) {
    const double rounded = std::round(value * 1e6) / 1e6;
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, rounded == 0.0 ? 0.0 : rounded);
    out.append(text, ec == std::errc() ? end : text);
}

void appendOptional(std::string& out, const std::optional<double>& value) {
    if (value)
        appendNumber(out, *value);
    else
        out += "null";
}

void appendSpread(std::string& out, const std::optional<SessionSpread>& value) {
    if (!value) {
        out += "null";
        return;
    }
    out += "{\"min\":";
    appendNumber(out, value->min);
    out += ",\"median\":";
    appendNumber(out, value->median);
    out += ",\"max\":";
    appendNumber(out, value->max);
    out += '}';
}

} // namespace

void SessionReport::takeTime(std::string_view utc) {
    const auto ofDay = utcSeconds(utc);
    if (!ofDay) return;
    double t = *ofDay + dayOffset_;
    if (lastTime_ && t < *lastTime_ - kDay / 2.0) {
        dayOffset_ += kDay;
        t += kDay;
    }
    if (!firstTime_) firstTime_ = t;
    if (lastTime_ && t - *lastTime_ > kGapSeconds)
        gaps_.push_back({*lastTime_ - *firstTime_, t - *lastTime_});
    if (!lastTime_ || t > *lastTime_) lastTime_ = t;
}

void SessionReport::addSentence(std::string_view sentence) {
    if (sentence.size() < 7 || (sentence[0] != '$' && sentence[0] != '!')) return;
    const std::string line(sentence);
    const NMEAFields fields(line);
    const std::string_view talker = std::string_view(line).substr(1, 2);
    const std::string_view type = std::string_view(line).substr(3, 3);

    if (type == "GGA" || type == "RMC" || type == "GNS" || type == "ZDA")
        takeTime(fields.view(1));
    else if (type == "GLL")
        takeTime(fields.view(5));

    if (type == "GGA") {
        const auto quality = number(fields.view(6));
        if (!quality || *quality < 0 || *quality >= SessionFigures::kQualities) return;
        const auto q = static_cast<std::size_t>(*quality);
        ++qualityCount_[q];
        ++ggaEpochs_;
        if (lastTime_) {
            if (lastEpoch_ && lastEpochFixed_)
                fixedSeconds_ += std::min(*lastTime_ - *lastEpoch_, kGapSeconds);
            lastEpoch_ = lastTime_;
            lastEpochFixed_ = q != 0;
        }
        if (q == 0) return;
        const auto latitude = degrees(fields.view(2), fields.view(3), 'S');
        const auto longitude = degrees(fields.view(4), fields.view(5), 'W');
        if (latitude && longitude) fixes_.push_back({*latitude, *longitude});
        if (const auto used = number(fields.view(7))) used_.push_back(*used);
        if (const auto hdop = number(fields.view(8))) hdops_.push_back(*hdop);
    } else if (type == "GSA") {
        if (fields.view(2) == "3" && !firstFix3d_ && lastTime_) firstFix3d_ = *lastTime_;
    } else if (type == "GSV") {
        const auto system = systemIndex(talker);
        if (!system) return;
        // Blocks of four fields (number, elevation, azimuth, signal) from
        // field 4; a signal id may follow the last one.
        const std::size_t blocks = fields.count() > 4 ? (fields.count() - 4) / 4 : 0;
        for (std::size_t b = 0; b < blocks; ++b) {
            const auto field = fields.field(static_cast<std::int32_t>(7 + 4 * b));
            if (const auto snr = field ? number(*field) : std::nullopt) {
                snrSum_[*system] += *snr;
                ++snrCount_[*system];
            }
        }
    }
}

SessionFigures SessionReport::figures() const {
    SessionFigures f;
    if (firstTime_) f.seconds = *lastTime_ - *firstTime_;
    if (lastEpoch_) {
        double fixed = fixedSeconds_;
        if (lastEpochFixed_) fixed += std::min(*lastTime_ - *lastEpoch_, kGapSeconds);
        f.availability = f.seconds > 0.0 ? fixed / f.seconds : lastEpochFixed_ ? 1.0 : 0.0;
    }
    if (firstFix3d_ && firstTime_) f.ttffSeconds = *firstFix3d_ - *firstTime_;
    for (std::size_t q = 0; q < SessionFigures::kQualities && ggaEpochs_ > 0; ++q)
        f.fixShare[q] = static_cast<double>(qualityCount_[q]) / static_cast<double>(ggaEpochs_);
    for (std::size_t s = 0; s < SessionFigures::kSystems; ++s)
        if (snrCount_[s] > 0) f.meanSnr[s] = snrSum_[s] / static_cast<double>(snrCount_[s]);
    if (!fixes_.empty()) {
        // Metres east and north of the first fix, then the distances from
        // their mean.
        const LocalEastNorth plane(fixes_.front().latitude, fixes_.front().longitude);
        std::vector<EastNorth> points;
        points.reserve(fixes_.size());
        EastNorth mean;
        for (const Fix& fix : fixes_) {
            points.push_back(plane.project(fix.latitude, fix.longitude));
            mean.east += points.back().east;
            mean.north += points.back().north;
        }
        mean.east /= static_cast<double>(points.size());
        mean.north /= static_cast<double>(points.size());
        std::vector<double> distances;
        distances.reserve(points.size());
        for (const EastNorth& p : points)
            distances.push_back(std::hypot(p.east - mean.east, p.north - mean.north));
        f.cep50 = DeviationStatistics::percentile(distances, 0.5);
        f.cep95 = DeviationStatistics::percentile(distances, 0.95);
    }
    if (!hdops_.empty()) f.hdop = spread(hdops_);
    if (!used_.empty()) f.satellitesUsed = spread(used_);
    f.gaps = gaps_;
    return f;
}

std::string SessionReport::json(const SessionFigures& f) {
    std::string out = "{\"seconds\":";
    appendNumber(out, f.seconds);
    out += ",\"ttffSeconds\":";
    appendOptional(out, f.ttffSeconds);
    out += ",\"fixShare\":{";
    for (std::size_t q = 0; q < SessionFigures::kQualities; ++q) {
        out += q ? ",\"" : "\"";
        out += SessionFigures::kQualityKeys[q];
        out += "\":";
        appendOptional(out, f.fixShare[q]);
    }
    out += "},\"availability\":";
    appendOptional(out, f.availability);
    out += ",\"meanSnrBySystem\":{";
    for (std::size_t s = 0; s < SessionFigures::kSystems; ++s) {
        out += s ? ",\"" : "\"";
        out += SessionFigures::kSystemKeys[s];
        out += "\":";
        appendOptional(out, f.meanSnr[s]);
    }
    out += "},\"cep50\":";
    appendOptional(out, f.cep50);
    out += ",\"cep95\":";
    appendOptional(out, f.cep95);
    out += ",\"hdop\":";
    appendSpread(out, f.hdop);
    out += ",\"satellitesUsed\":";
    appendSpread(out, f.satellitesUsed);
    out += ",\"gaps\":[";
    for (std::size_t i = 0; i < f.gaps.size(); ++i) {
        out += i ? ",{\"start\":" : "{\"start\":";
        appendNumber(out, f.gaps[i].start);
        out += ",\"seconds\":";
        appendNumber(out, f.gaps[i].seconds);
        out += '}';
    }
    out += "]}\n";
    return out;
}

int RunFixwatchReport(const char* path, std::FILE* out, std::FILE* err) {
    const bool standardInput = std::strcmp(path, "-") == 0;
    const char* name = standardInput ? "standard input" : path;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        standardInput ? nullptr : std::fopen(path, "rb"),
        [](std::FILE* f) { return f ? std::fclose(f) : 0; });
    std::FILE* input = standardInput ? stdin : file.get();
    if (!input) {
        std::fprintf(err, "fixwatch: cannot open %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    SessionReport report;
    GPSLineFramer framer(GPSController::kLineTerminator, GPSController::kMaxLineLength,
                         [&report](std::string&& line, std::uint64_t) {
                             if (!NMEA::checkSumValid(line)) return;
                             // The checksum test cuts the line at its '*'.
                             line.resize(std::strlen(line.c_str()));
                             report.addSentence(line);
                         });
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, input)) > 0)
        framer.feed(std::string_view(buffer, n));
    if (std::ferror(input)) {
        std::fprintf(err, "fixwatch: cannot read %s: %s\n", name, std::strerror(errno));
        return 1;
    }
    const std::string object = SessionReport::json(report.figures());
    errno = 0;
    if (std::fwrite(object.data(), 1, object.size(), out) != object.size() ||
        std::fflush(out) != 0) {
        std::fprintf(err, "fixwatch: cannot write the report: %s\n",
                     std::strerror(errno != 0 ? errno : EIO));
        return 1;
    }
    return 0;
}
