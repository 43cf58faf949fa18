#pragma once

#include "DrawList.h"
#include "SatelliteTable.h"

// The labels of the three texts above the signal columns, already localised.
struct SatelliteLabels {
    QString hdop; // horizontal dilution of precision
    QString hpe;  // estimated horizontal position error
    QString alt;  // altitude
};

// The picture of the satellite drawer for a view of the given size: the HDOP,
// position-error and altitude texts, the sky plot (horizon and 45-degree rings,
// the compass letters, one marker per satellite placed by azimuth and elevation)
// and a signal column per slot to the right of the plot. Green marks a tracked
// satellite, red one with no signal, a black frame one the fix uses; a legend
// says so.
DrawList drawSatelliteSky(const SatelliteTable& table, SizeF viewSize,
                          const SatelliteLabels& labels, const TextMeasure& measure);

// The tallest view, `width` wide, whose picture stays inside it: the plot's
// diameter grows with the height, and the twelve signal columns and the
// altitude text stand to its right. A taller view draws the picture at this
// height (NSSatelliteView keeps it at the top of the view).
float satelliteSkyFittingHeight(float width, const SatelliteLabels& labels,
                                const TextMeasure& measure);
