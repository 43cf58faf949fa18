#include "LocalEastNorth.h"

#include <GeographicLib/LocalCartesian.hpp>

struct LocalEastNorth::Plane {
    GeographicLib::LocalCartesian cartesian;
};

LocalEastNorth::LocalEastNorth(double latitude, double longitude)
    : plane_(
          std::make_unique<Plane>(Plane{GeographicLib::LocalCartesian(latitude, longitude, 0.0)})),
      latitude_(latitude), longitude_(longitude) {}

LocalEastNorth::~LocalEastNorth() = default;

EastNorth LocalEastNorth::project(double latitude, double longitude) const {
    double east = 0.0, north = 0.0, up = 0.0;
    plane_->cartesian.Forward(latitude, longitude, 0.0, east, north, up);
    return {east, north};
}

void LocalEastNorth::reverse(const EastNorth& point, double* latitude, double* longitude) const {
    double height = 0.0;
    plane_->cartesian.Reverse(point.east, point.north, 0.0, *latitude, *longitude, height);
}
