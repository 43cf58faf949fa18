#pragma once
// A vehicle driving a fixed, repeating route: standing, town driving with
// turns, a motorway stretch above 100 km/h, town again, standing. Advanced one
// second at a time; deterministic, so tests know what comes.
#include <cstdint>

namespace gpssim {

struct RoutePoint {
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
    double altitude = 0;  // metres above mean sea level
    double speedKnots = 0;
    double course = 0; // degrees true, [0, 360)
};

class RouteModel {
  public:
    // One lap of the speed profile, in seconds.
    static constexpr int kLapSeconds = 240;

    RouteModel(double latitude, double longitude);
    const RoutePoint& current() const { return point_; }
    std::int64_t second() const { return second_; }
    // Moves the vehicle on by one second.
    void step();

    // The speed and turn rate at a second of the lap, for tests and stepping.
    static double speedAt(int lapSecond);
    static double turnRateAt(int lapSecond);

  private:
    RoutePoint point_;
    std::int64_t second_ = 0;
};

} // namespace gpssim
