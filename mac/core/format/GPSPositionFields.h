#pragma once
// What the main window's two position fields show of a position in each
// format: degrees (ddm, dd, dms) one coordinate a field, latitude above
// longitude; a grid reference (UTM, MGRS, Maidenhead) whole, on one line in
// the latitude row, the longitude row left empty. The window's degree mark
// stands for the degree sign, and latitudes in degrees and minutes keep the
// two blanks that line them up with three-digit longitudes, as ever.
#include "GPSPositionText.h"

#include <QString>
#include <optional>
#include <vector>

struct GPSPositionFields {
    QString latitude;
    QString longitude;
    // A grid reference: one line, in the latitude row.
    bool grid = false;
};

bool GPSPositionFormatIsGrid(GPSPositionFormat format);

// Empty texts for no position and for one the format cannot show.
GPSPositionFields GPSPositionFieldTexts(const std::optional<GPSGeoPoint>& point,
                                        GPSPositionFormat format);

// Texts as wide as the widest the fields show in `format` for a receiver that
// sends `minuteDecimals`: far-off positions with every digit a 0 and every
// letter a wide one, so that a field's font can be fitted once for them.
std::vector<GPSPositionFields> GPSPositionFieldSamples(GPSPositionFormat format,
                                                       int minuteDecimals);
