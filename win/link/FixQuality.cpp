#include "FixQuality.h"

#include "FixedText.h"

#include <optional>

namespace fixscope {

namespace {

// The ranges a value must lie in to be taken; outside them it is left out as
// if it had not been sent. Heights: from the Dead Sea's shore well below sea
// level to a balloon's ceiling; the geoid lies at most about 110 m from the
// ellipsoid anywhere on Earth; a differential station id has ten bits.
constexpr double kLowestAltitude = -1000.0;
constexpr double kHighestAltitude = 100000.0;
constexpr double kLargestGeoidSeparation = 200.0;
constexpr double kFullCircle = 360.0;
constexpr int kLastStation = 1023;
constexpr int kStationDigits = 4;

// GGA's fields, by index.
constexpr int kQualityField = 6;
constexpr int kAltitudeField = 9;
constexpr int kSeparationField = 11;
constexpr int kAgeField = 13;
constexpr int kStationField = 14;
// GST's first value.
constexpr int kGstFirstField = 2;

constexpr const char* kQualityNames[] = {
    "no fix", "GPS", "DGPS", "PPS", "RTK fixed", "RTK float", "estimated", "manual", "simulated"};
constexpr int kQualities = static_cast<int>(std::size(kQualityNames));
// The mode indicator's letters, in the order of the qualities they say.
constexpr char16_t kModeLetters[] = u"NADPRFEMS";

// A decimal number as the receiver wrote it: an optional sign (where allowed),
// digits with at most one '.', at least one digit; trailing blanks are not
// part of it. `scaled` is its value times 10^decimals.
struct Decimal {
    std::u16string_view text;
    bool negative = false;
    std::int64_t scaled = 0;
    int decimals = 0;
    double Value() const {
        double v = static_cast<double>(scaled);
        for (int i = 0; i < decimals; ++i)
            v /= 10.0;
        return negative ? -v : v;
    }
};

bool Blank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::optional<Decimal> ReadDecimal(const char16_t* field, bool signedOk) {
    std::size_t n = BoundedLength(field, kFieldWidth);
    while (n > 0 && Blank(field[n - 1]))
        --n;
    if (n == 0 || n > kFixNumberWidth - 1) return std::nullopt;
    Decimal d;
    d.text = std::u16string_view(field, n);
    std::size_t i = 0;
    if (signedOk && (field[0] == u'-' || field[0] == u'+')) d.negative = field[i++] == u'-';
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = field[i];
        if (c >= u'0' && c <= u'9') {
            // At most 15 characters: no overflow.
            d.scaled = d.scaled * 10 + (c - u'0');
            ++digits;
            if (point) ++d.decimals;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    return d;
}

std::optional<Decimal> Within(const char16_t* field, bool signedOk, double low, double high) {
    const auto d = ReadDecimal(field, signedOk);
    if (!d || d->Value() < low || d->Value() > high) return std::nullopt;
    return d;
}

template <std::size_t N> void Keep(char16_t (&dst)[N], const std::optional<Decimal>& d) {
    CopyText(dst, d ? d->text : std::u16string_view());
}

// a + b, exactly, with the larger of their counts of decimals; nothing when
// the sum does not fit (it always does for heights in their ranges).
std::optional<std::string> Sum(const Decimal& a, const Decimal& b) {
    const int decimals = a.decimals > b.decimals ? a.decimals : b.decimals;
    std::int64_t x = a.scaled, y = b.scaled;
    for (int i = a.decimals; i < decimals; ++i)
        if (__builtin_mul_overflow(x, 10, &x)) return std::nullopt;
    for (int i = b.decimals; i < decimals; ++i)
        if (__builtin_mul_overflow(y, 10, &y)) return std::nullopt;
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.negative ? -x : x, b.negative ? -y : y, &sum)) return std::nullopt;
    const bool negative = sum < 0;
    std::string digits = std::to_string(negative ? -sum : sum);
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    return (negative ? "-" : "") + digits;
}

const char16_t* Field(const char16_t (*f)[kFieldWidth], int fields, int index) {
    return index < fields ? f[index] : u"";
}

} // namespace

void ReadGgaQuality(const char16_t (*f)[kFieldWidth], int fields, FixQuality& q) {
    q.ggaSeen = true;
    const char16_t* quality = Field(f, fields, kQualityField);
    q.quality = quality[0] >= u'0' && quality[0] < u'0' + kQualities && quality[1] == 0
                    ? static_cast<std::int8_t>(quality[0] - u'0')
                    : -1;

    const auto altitude =
        Within(Field(f, fields, kAltitudeField), true, kLowestAltitude, kHighestAltitude);
    const auto separation = Within(Field(f, fields, kSeparationField), true,
                                   -kLargestGeoidSeparation, kLargestGeoidSeparation);
    Keep(q.altitudeMsl, altitude);
    Keep(q.geoidSeparation, separation);
    std::optional<std::string> ellipsoid;
    if (altitude && separation) ellipsoid = Sum(*altitude, *separation);
    CopyAscii(q.altitudeEllipsoid, ellipsoid ? *ellipsoid : std::string());

    Keep(q.diffAge, ReadDecimal(Field(f, fields, kAgeField), false));
    const char16_t* station = Field(f, fields, kStationField);
    const auto id = ReadDecimal(station, false);
    const bool stationOk = id && id->decimals == 0 && id->text.size() <= kStationDigits &&
                           id->text.find(u'.') == std::u16string_view::npos &&
                           id->scaled <= kLastStation;
    CopyText(q.diffStation, stationOk ? id->text : std::u16string_view());
}

void ReadGst(const char16_t (*f)[kFieldWidth], int fields, FixQuality& q) {
    q.gstSeen = true;
    for (int k = 0; k < kGstValues; ++k) {
        const double high = k == kGstOrientation ? kFullCircle : 1e300;
        Keep(q.gst[k], Within(Field(f, fields, kGstFirstField + k), false, 0.0, high));
    }
}

void ReadModeIndicator(const char16_t* field, FixQuality& q) {
    if (q.ggaSeen || field[0] == 0) return;
    const std::u16string_view letters(kModeLetters);
    const std::size_t at = letters.find(field[0]);
    q.quality = at == std::u16string_view::npos ? -1 : static_cast<std::int8_t>(at);
}

const char* QualityName(int quality) {
    return quality >= 0 && quality < kQualities ? kQualityNames[quality] : nullptr;
}

std::string JsonNumber(std::u16string_view sent) {
    std::string out;
    std::size_t i = 0;
    if (i < sent.size() && (sent[i] == u'-' || sent[i] == u'+')) {
        if (sent[i] == u'-') out += '-';
        ++i;
    }
    while (i + 1 < sent.size() && sent[i] == u'0' && sent[i + 1] != u'.')
        ++i;
    if (i < sent.size() && sent[i] == u'.') out += '0';
    for (; i < sent.size(); ++i)
        out += static_cast<char>(sent[i]);
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

} // namespace fixscope
