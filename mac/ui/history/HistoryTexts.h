#pragma once
// Texts of the history drawer built from samples: the readout of the cursor
// (shown under the charts and given to a screen reader as the charts'
// description) and the CSV of the shown span. Pure.
#include "GPSHistory.h"
#include "TextLookup.h"

#include <QString>
#include <QStringList>
#include <vector>

// "hh:mm:ss" of a receiver second.
QString HistoryTimeText(std::int64_t second);
// Everything a sample says, in the words of the text table (NSHistReadout):
// "12:34:56 UTC. In view/used: G 9/7, R 6/5. HDOP 0.90, PDOP 1.60. Signal
// (dB-Hz): G 41, R 38. Fix: GPS. Altitude 545.4 m, speed 0.12 kn". A figure
// the sample does not know is a dash.
QString HistoryReadout(const GPSHistorySample& sample, const TextLookup& text);
// One header line, then one line per sample; unknown figures are empty
// fields. Columns: second, utc, then in view, used and mean signal for each
// system (gps glonass galileo beidou qzss navic sbas), picked_signal, hdop,
// pdop, quality, altitude_m, speed_kn.
QString HistoryCsv(const std::vector<GPSHistorySample>& samples);
