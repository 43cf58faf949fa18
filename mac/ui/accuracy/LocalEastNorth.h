#pragma once
// Metres east and north of a reference point: a local tangent plane at the
// reference on the WGS84 ellipsoid (GeographicLib's LocalCartesian). Over the
// few metres of a fix's scatter, and the kilometres a user may type a
// reference away, the plane's error is far below what a map of them shows.
#include <memory>

struct EastNorth {
    double east = 0.0;
    double north = 0.0;
};

class LocalEastNorth {
  public:
    LocalEastNorth(double latitude, double longitude);
    ~LocalEastNorth();
    LocalEastNorth(const LocalEastNorth&) = delete;
    LocalEastNorth& operator=(const LocalEastNorth&) = delete;

    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }
    // The point's metres east and north of the reference (heights taken as 0).
    EastNorth project(double latitude, double longitude) const;
    // The point east and north of the reference, back in degrees.
    void reverse(const EastNorth& point, double* latitude, double* longitude) const;

  private:
    struct Plane;
    std::unique_ptr<Plane> plane_;
    double latitude_;
    double longitude_;
};
