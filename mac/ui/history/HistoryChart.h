#pragma once
// The history drawer's strip charts as a draw list: one strip per figure
// (satellites in view and used per system, HDOP and PDOP, mean signal per
// system and of the picked satellite, fix quality as a coloured ribbon,
// altitude, speed), all on one time axis over the shown span, and the cursor
// the keys move. Pure: samples and size in, primitives out.
#include "DrawList.h"
#include "GPSHistory.h"

#include <array>
#include <optional>

struct HistoryChartState {
    enum Strip { satellites, dop, signal, quality, altitude, speed };
    static constexpr std::size_t kStrips = 6;

    std::vector<GPSHistorySample> samples; // oldest first
    std::int64_t step = 1;                 // seconds per sample
    std::int64_t endSecond = 0;            // the axis' right end
    std::int64_t spanSeconds = 600;
    std::optional<std::size_t> cursor; // index into samples
    bool picked = false;               // a satellite is picked: its signal is drawn
    std::array<QString, kStrips> titles;
    QString noData;
};

namespace HistoryChart {
// The colour of a system's lines: the sky plot's palette.
Colour systemColour(GPSHistorySystem system);
// The one-letter name of a system (G R E C J I S).
char systemLetter(GPSHistorySystem system);
// The ribbon's colour of a GGA quality (none: the background shows).
Colour qualityColour(std::uint8_t quality);
// The x of a second on the axis of a plot area that starts at `left`, `width` wide.
float xOfSecond(const HistoryChartState& state, std::int64_t second, float left, float width);
// The sample nearest to x (for a click); none when there is none.
std::optional<std::size_t> sampleAt(const HistoryChartState& state, float x, float width);
DrawList draw(const HistoryChartState& state, SizeF size, const TextMeasure& measure);
// Room left of the plots for the strips' scales.
inline constexpr float kLeftMargin = 44;
inline constexpr float kRightMargin = 8;
} // namespace HistoryChart
