#pragma once
// The rings of the deviation map: equal steps of 1, 2 or 5 times a power of
// ten metres, as few as cover the farthest point (at most kMaxRings), so
// their radii read as round numbers at any scale.
#include <QString>
#include <vector>

inline constexpr int kMaxRings = 4;
// The smallest step: a centimetre (an RTK fix still scatters by millimetres).
inline constexpr double kMinRingStep = 0.01;

// Radii from the innermost ring out; the last one is at least `farthest`.
std::vector<double> DeviationRingRadii(double farthest);
// A radius as its ring is labelled: centimetres below a metre ("20 cm"),
// metres below a kilometre ("1.5 m"), kilometres above ("2 km").
QString DeviationRingLabel(double metres);
