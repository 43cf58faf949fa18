#include "PositionFields.h"

#include <algorithm>

namespace fixscope {
namespace {

// The most decimals of a minute a position is shown with (0.02 mm); a
// receiver that writes more is read whole and shown to this step.
constexpr int kMaxMinuteDecimals = 8;
// Beyond this many decimals the digits are no longer added: a double holds
// about 16 significant digits, so they could not change the value.
constexpr int kReadDecimals = 15;

struct Angle {
    double degrees = 0.0;
    int decimals = 0;
};

// "ddmm.mmmm" (degreeDigits 2) or "dddmm.mmmm" (3): the degrees are what
// stands before the last two digits of the whole part, which may be shorter
// than its usual width ("700.5" is 7°00.5'). Digits and one point only;
// blanks after them, as a line's end leaves them, are allowed.
std::optional<Angle> ReadAngle(const char16_t* field, int degreeDigits) {
    const char16_t* c = field;
    long long whole = 0;
    int wholeDigits = 0;
    for (; *c >= u'0' && *c <= u'9'; ++c, ++wholeDigits) {
        if (wholeDigits == degreeDigits + 2) return std::nullopt;
        whole = whole * 10 + (*c - u'0');
    }
    if (wholeDigits < 3) return std::nullopt; // no whole minutes before the point
    double fraction = 0.0, scale = 1.0;
    int decimals = 0;
    if (*c == u'.') {
        for (++c; *c >= u'0' && *c <= u'9'; ++c, ++decimals) {
            if (decimals >= kReadDecimals) continue;
            scale /= 10.0;
            fraction += (*c - u'0') * scale;
        }
    }
    for (; *c != 0; ++c)
        if (*c != u' ' && !(*c >= u'\t' && *c <= u'\r')) return std::nullopt;
    const long long minutes = whole % 100;
    if (minutes >= 60) return std::nullopt;
    Angle a;
    a.degrees = static_cast<double>(whole / 100) + (static_cast<double>(minutes) + fraction) / 60.0;
    a.decimals = decimals;
    return a;
}

// +1 for the positive hemisphere's letter, -1 for the negative's, 0 for anything else.
int HemisphereSign(const char16_t* field, char16_t positive, char16_t negative) {
    if (field[0] == 0 || field[1] != 0) return 0;
    return field[0] == positive ? 1 : field[0] == negative ? -1 : 0;
}

} // namespace

std::optional<GeoPoint> PositionOfFields(const char16_t* latitude, const char16_t* latHemisphere,
                                         const char16_t* longitude, const char16_t* lonHemisphere) {
    const auto lat = ReadAngle(latitude, 2);
    const auto lon = ReadAngle(longitude, 3);
    const int latSign = HemisphereSign(latHemisphere, u'N', u'S');
    const int lonSign = HemisphereSign(lonHemisphere, u'E', u'W');
    if (!lat || !lon || latSign == 0 || lonSign == 0) return std::nullopt;
    if (lat->degrees > 90.0 || lon->degrees > 180.0) return std::nullopt;
    GeoPoint p;
    p.latitude = latSign * lat->degrees;
    p.longitude = lonSign * lon->degrees;
    // The coarser of the two fields sets the step of both.
    p.minuteDecimals = std::min({lat->decimals, lon->decimals, kMaxMinuteDecimals});
    return p;
}

} // namespace fixscope
