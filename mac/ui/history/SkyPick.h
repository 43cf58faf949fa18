#pragma once
// Picking a satellite in the satellite drawer's sky plot by a click: the
// label under the point names it ("G29", "R70", "C06"; a GPS-only receiver's
// plain "29"). Pure: the plot's draw list and the point in, the satellite out.
#include "DrawList.h"
#include "GPSHistorySampler.h"

#include <optional>

// The satellite of a label's text; none for a text that names none.
std::optional<GPSPickedSatellite> SkyPickOfLabel(const QString& label);
// The satellite whose label's box holds `at` (list coordinates: origin at the
// bottom left, y up); none when no label is there.
std::optional<GPSPickedSatellite> SkyPickAt(const DrawList& list, PointF at,
                                            const TextMeasure& measure);
// The label of a picked satellite, as the sky plot writes it.
QString SkyPickLabel(const GPSPickedSatellite& picked);
