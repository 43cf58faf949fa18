#include "RouteModel.h"

#include <array>
#include <cmath>

namespace gpssim {
namespace {

constexpr double kMetresPerNauticalMile = 1852.0;
constexpr double kMetresPerDegreeLatitude = 111320.0;
constexpr double kPi = 3.14159265358979323846;

struct Keyframe {
    int second;
    double knots;
};
// 66 to 70 knots is 122 to 130 km/h: the motorway stretch.
constexpr std::array<Keyframe, 10> kProfile{{{0, 0},
                                             {8, 0},
                                             {20, 16},
                                             {50, 22},
                                             {70, 66},
                                             {130, 70},
                                             {145, 30},
                                             {190, 24},
                                             {220, 0},
                                             {RouteModel::kLapSeconds, 0}}};

} // namespace

RouteModel::RouteModel(double latitude, double longitude) {
    point_.latitude = latitude;
    point_.longitude = longitude;
    point_.altitude = 520.0;
    point_.course = 45.0;
}

double RouteModel::speedAt(int lapSecond) {
    for (std::size_t i = 1; i < kProfile.size(); ++i) {
        if (lapSecond <= kProfile[i].second) {
            const auto& a = kProfile[i - 1];
            const auto& b = kProfile[i];
            const double f = double(lapSecond - a.second) / double(b.second - a.second);
            return a.knots + f * (b.knots - a.knots);
        }
    }
    return 0;
}

// Turns: a winding road in town, a gentle curve on the motorway, back the
// other way through town.
double RouteModel::turnRateAt(int lapSecond) {
    if (lapSecond >= 20 && lapSecond < 60) return 2.5;
    if (lapSecond >= 70 && lapSecond < 130) return 0.4;
    if (lapSecond >= 145 && lapSecond < 215) return -3.0;
    return 0;
}

void RouteModel::step() {
    ++second_;
    const int lap = static_cast<int>(second_ % kLapSeconds);
    point_.speedKnots = speedAt(lap);
    point_.course = std::fmod(point_.course + turnRateAt(lap) + 360.0, 360.0);
    const double metres = point_.speedKnots * kMetresPerNauticalMile / 3600.0;
    const double rad = point_.course * kPi / 180.0;
    point_.latitude += metres * std::cos(rad) / kMetresPerDegreeLatitude;
    point_.longitude += metres * std::sin(rad) /
                        (kMetresPerDegreeLatitude * std::cos(point_.latitude * kPi / 180.0));
    point_.altitude = 520.0 + 15.0 * std::sin(double(second_) / 60.0);
}

} // namespace gpssim
