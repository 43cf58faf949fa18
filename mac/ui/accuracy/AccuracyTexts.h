#pragma once
// Texts of the accuracy drawer that are numbers: distances as the figures show
// them, and the reference coordinates a user types. Pure.
#include <QString>
#include <optional>

// Metres with three significant digits, in centimetres below a metre:
// 0.0123 "1.23 cm", 0.42 "42.0 cm", 2.345 "2.35 m", 123.4 "123 m", 1234.4 "1234 m".
QString AccuracyDistanceText(double metres);
// Decimal degrees as typed: "48.1173", "-11.5", "48,1173" (a decimal comma),
// "48.1173 N", "11.5W" (a hemisphere letter instead of the sign). No value for
// anything else, or beyond `limit` (90 for a latitude, 180 for a longitude).
// `positive` and `negative` are the hemisphere letters ('N' 'S', 'E' 'W').
std::optional<double> AccuracyDegreesOfText(const QString& text, double limit, QChar positive,
                                            QChar negative);
