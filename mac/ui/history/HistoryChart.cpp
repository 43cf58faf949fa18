#include "HistoryChart.h"

#include <algorithm>
#include <cmath>

namespace {

// The sky plot's colours (SatelliteSky.cpp), system by system.
constexpr Colour kSystemColours[kHistorySystems] = {
    {0, 90, 255, 255},  {255, 140, 0, 255},  {0, 170, 0, 255},   {210, 0, 210, 255},
    {0, 180, 180, 255}, {150, 100, 40, 255}, {130, 90, 200, 255}};
constexpr char kSystemLetters[kHistorySystems] = {'G', 'R', 'E', 'C', 'J', 'I', 'S'};

constexpr float kTopMargin = 4;
constexpr float kAxisHeight = 18; // the time labels under the strips
constexpr float kStripGap = 3;
constexpr float kTitleSize = 10;
constexpr float kScaleSize = 9;
constexpr float kThinLine = 1;
constexpr float kThickLine = 2.5f;
constexpr Colour kGrid{200, 200, 200, 255};
constexpr Colour kPdopGrey{130, 130, 130, 255};
constexpr Colour kCursor{220, 0, 0, 255};
// Relative weights of the strips' heights: the ribbon is a thin band.
constexpr float kWeights[HistoryChartState::kStrips] = {3, 2, 3, 1.3f, 2, 2};
// Time labels every this many seconds, per span.
std::int64_t tickSeconds(std::int64_t span) {
    if (span <= 600) return 120;
    if (span <= 3600) return 600;
    return 4 * 3600;
}

QString timeOfDay(std::int64_t second, bool withSeconds) {
    const std::int64_t day = ((second % 86400) + 86400) % 86400;
    const auto two = [](std::int64_t v) {
        return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    };
    QString t = two(day / 3600) + QLatin1Char(':') + two(day / 60 % 60);
    if (withSeconds) t += QLatin1Char(':') + two(day % 60);
    return t;
}

QString scaleText(double v) {
    return std::fabs(v) >= 100 || v == std::floor(v) ? QString::number(v, 'f', 0)
                                                     : QString::number(v, 'f', 1);
}

// A figure of a sample, or none.
using Figure = std::function<std::optional<double>(const GPSHistorySample&)>;

struct Plot {
    RectF area;
    double low = 0;
    double high = 1;
    float y(double v) const {
        const double t = high > low ? (v - low) / (high - low) : 0.5;
        return area.y + static_cast<float>(std::clamp(t, 0.0, 1.0)) * area.height;
    }
};

// A line through the samples' figures, broken wherever a second (or a
// step) has no sample or the figure is unknown. Samples that fall within one
// pixel column are drawn as that column's first, lowest, highest and last
// value: a day's 8,640 samples on a few hundred pixels look the same and
// paint in a fraction of the time.
void line(DrawList& list, const HistoryChartState& state, const Plot& plot, const Figure& figure,
          Paint paint) {
    std::vector<PointF> points;
    std::int64_t previous = 0;
    struct Column {
        float x = 0;
        float first = 0, low = 0, high = 0, last = 0;
        bool open = false;
    } column;
    auto closeColumn = [&] {
        if (!column.open) return;
        points.push_back({column.x, column.first});
        if (column.low != column.first && column.low != column.last)
            points.push_back({column.x, column.low});
        if (column.high != column.first && column.high != column.last)
            points.push_back({column.x, column.high});
        if (column.last != column.first) points.push_back({column.x, column.last});
        column.open = false;
    };
    auto flush = [&] {
        closeColumn();
        if (points.size() == 1) // a lone sample still shows, as a dot-long line
            points.push_back({points[0].x + 1, points[0].y});
        // A point between two of its height adds nothing to the line: a count
        // that holds for an hour is one segment, not thousands.
        if (points.size() > 2) {
            std::size_t kept = 1;
            for (std::size_t i = 1; i + 1 < points.size(); ++i)
                if (points[i].y != points[kept - 1].y || points[i].y != points[i + 1].y)
                    points[kept++] = points[i];
            points[kept++] = points.back();
            points.resize(kept);
        }
        if (!points.empty()) list.push_back(Path{points, false, paint});
        points.clear();
    };
    for (const auto& s : state.samples) {
        const auto v = figure(s);
        if (!v || ((column.open || !points.empty()) && s.second - previous > state.step)) flush();
        previous = s.second;
        if (!v) continue;
        const float x = HistoryChart::xOfSecond(state, s.second, plot.area.x, plot.area.width);
        const float y = plot.y(*v);
        if (column.open && std::floor(x) == std::floor(column.x)) {
            column.low = std::min(column.low, y);
            column.high = std::max(column.high, y);
            column.last = y;
            continue;
        }
        closeColumn();
        column = {x, y, y, y, y, true};
    }
    flush();
}

std::pair<double, double> rangeOf(const HistoryChartState& state,
                                  const std::vector<Figure>& figures) {
    double low = INFINITY, high = -INFINITY;
    for (const auto& s : state.samples)
        for (const auto& f : figures)
            if (const auto v = f(s)) {
                low = std::min(low, *v);
                high = std::max(high, *v);
            }
    if (low > high) return {0, 1};
    return {low, high};
}

} // namespace

namespace HistoryChart {

Colour systemColour(GPSHistorySystem system) {
    return kSystemColours[static_cast<std::size_t>(system)];
}

char systemLetter(GPSHistorySystem system) {
    return kSystemLetters[static_cast<std::size_t>(system)];
}

Colour qualityColour(std::uint8_t quality) {
    switch (quality) {
    case 0:
        return {200, 0, 0, 255}; // no fix
    case 1:
        return {240, 190, 0, 255}; // GPS
    case 2:
        return {0, 140, 230, 255}; // DGPS
    case 3:
        return {0, 90, 160, 255}; // PPS
    case 4:
        return {0, 160, 0, 255}; // RTK fixed
    case 5:
        return {150, 210, 60, 255}; // RTK float
    case 6:
    case 7:
    case 8:
        return {150, 150, 150, 255}; // estimated, manual, simulated
    default:
        return Colour::background();
    }
}

float xOfSecond(const HistoryChartState& state, std::int64_t second, float left, float width) {
    const std::int64_t start = state.endSecond - state.spanSeconds + 1;
    const double t =
        double(second - start) / double(std::max<std::int64_t>(1, state.spanSeconds - 1));
    return left + static_cast<float>(t) * width;
}

std::optional<std::size_t> sampleAt(const HistoryChartState& state, float x, float width) {
    if (state.samples.empty()) return std::nullopt;
    const float plotWidth = width - kLeftMargin - kRightMargin;
    std::size_t best = 0;
    float bestDistance = INFINITY;
    for (std::size_t i = 0; i < state.samples.size(); ++i) {
        const float d =
            std::fabs(xOfSecond(state, state.samples[i].second, kLeftMargin, plotWidth) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

DrawList draw(const HistoryChartState& state, SizeF size, const TextMeasure& measure) {
    DrawList list;
    list.push_back(FillRect{{0, 0, size.width, size.height}, Colour::background()});
    const float plotLeft = kLeftMargin;
    const float plotWidth = std::max(1.0f, size.width - kLeftMargin - kRightMargin);
    const float stripsHeight =
        size.height - kTopMargin - kAxisHeight - kStripGap * (HistoryChartState::kStrips - 1);
    float totalWeight = 0;
    for (float w : kWeights)
        totalWeight += w;
    const Font titleFont{Font::Face::Label, kTitleSize};
    const Font scaleFont{Font::Face::Label, kScaleSize};
    const float titleHeight = measure(QStringLiteral("Xg"), titleFont).height;

    // The time axis: a grid line and a label at every tick.
    const std::int64_t tick = tickSeconds(state.spanSeconds);
    const std::int64_t start = state.endSecond - state.spanSeconds + 1;
    std::vector<float> ticks;
    for (std::int64_t t = (start + tick - 1) / tick * tick; t <= state.endSecond; t += tick) {
        const float x = xOfSecond(state, t, plotLeft, plotWidth);
        ticks.push_back(x);
        const QString label = timeOfDay(t, false);
        const float w = measure(label, scaleFont).width;
        list.push_back(Text{
            label, {std::clamp(x - w / 2, 0.0f, size.width - w), 2}, scaleFont, Colour::text()});
    }

    // Each strip: its title on a line of its own, the plot under it, so no
    // line runs through a title.
    float top = size.height - kTopMargin;
    std::array<Plot, HistoryChartState::kStrips> plots;
    std::array<float, HistoryChartState::kStrips> titleAt{};
    for (std::size_t k = 0; k < HistoryChartState::kStrips; ++k) {
        const float h = std::max(1.0f, stripsHeight * kWeights[k] / totalWeight);
        titleAt[k] = top - titleHeight;
        const float plotHeight = std::max(1.0f, h - titleHeight);
        plots[k].area = RectF{plotLeft, top - h, plotWidth, plotHeight};
        top -= h + kStripGap;
    }

    using S = GPSHistorySample;
    std::vector<Figure> inView, used, systemSignals;
    for (std::size_t s = 0; s < kHistorySystems; ++s) {
        inView.push_back([s](const S& x) -> std::optional<double> { return x.inView[s]; });
        used.push_back([s](const S& x) -> std::optional<double> { return x.used[s]; });
        systemSignals.push_back([s](const S& x) -> std::optional<double> {
            return x.meanSignal[s] == S::kNoSignal ? std::nullopt
                                                   : std::optional<double>(x.meanSignal[s]);
        });
    }
    const Figure picked = [](const S& x) -> std::optional<double> {
        return x.pickedSignal == S::kNoSignal ? std::nullopt
                                              : std::optional<double>(x.pickedSignal);
    };
    const Figure hdop = [](const S& x) { return x.hdopValue(); };
    const Figure pdop = [](const S& x) { return x.pdopValue(); };
    const Figure altitude = [](const S& x) { return x.altitudeMetres(); };
    const Figure speed = [](const S& x) { return x.speedKnots(); };

    // Scales: counts, dilutions, signals and speed from zero; the altitude
    // from its own lowest value, with a metre's room at least.
    auto [satLow, satHigh] = rangeOf(state, inView);
    plots[HistoryChartState::satellites].high = std::max(4.0, std::ceil(satHigh));
    auto [dopLow, dopHigh] = rangeOf(state, {hdop, pdop});
    plots[HistoryChartState::dop].high = std::max(2.0, std::ceil(std::min(dopHigh, 50.0)));
    std::vector<Figure> allSignals = systemSignals;
    allSignals.push_back(picked);
    auto [sigLow, sigHigh] = rangeOf(state, allSignals);
    plots[HistoryChartState::signal].high = std::max(50.0, std::ceil(sigHigh / 10) * 10);
    auto [altLow, altHigh] = rangeOf(state, {altitude});
    if (altHigh - altLow < 1) {
        altLow -= 0.5;
        altHigh += 0.5;
    }
    plots[HistoryChartState::altitude].low = std::floor(altLow);
    plots[HistoryChartState::altitude].high = std::ceil(altHigh);
    auto [spdLow, spdHigh] = rangeOf(state, {speed});
    plots[HistoryChartState::speed].high = std::max(1.0, std::ceil(spdHigh));
    (void)satLow, (void)dopLow, (void)sigLow, (void)spdLow;

    for (std::size_t k = 0; k < HistoryChartState::kStrips; ++k) {
        const Plot& p = plots[k];
        const RectF& a = p.area;
        list.push_back(Path{{{a.x, a.y},
                             {a.x + a.width, a.y},
                             {a.x + a.width, a.y + a.height},
                             {a.x, a.y + a.height}},
                            true,
                            Paint::stroked(kGrid, 1)});
        for (float x : ticks)
            list.push_back(Path{{{x, a.y}, {x, a.y + a.height}}, false, Paint::stroked(kGrid, 1)});
        if (k != HistoryChartState::quality) {
            const QString hi = scaleText(p.high), lo = scaleText(p.low);
            list.push_back(Text{hi,
                                {a.x - 3 - measure(hi, scaleFont).width,
                                 a.y + a.height - measure(hi, scaleFont).height},
                                scaleFont,
                                Colour::text()});
            list.push_back(
                Text{lo, {a.x - 3 - measure(lo, scaleFont).width, a.y}, scaleFont, Colour::text()});
        }
    }

    // The strips' figures.
    for (std::size_t s = 0; s < kHistorySystems; ++s) {
        const Colour c = kSystemColours[s];
        const auto any = [&](const Figure& f) {
            return std::any_of(state.samples.begin(), state.samples.end(), [&](const S& x) {
                const auto v = f(x);
                return v && *v > 0;
            });
        };
        if (!any(inView[s]) && !any(systemSignals[s])) continue;
        line(list, state, plots[HistoryChartState::satellites], inView[s],
             Paint::stroked(c, kThinLine));
        line(list, state, plots[HistoryChartState::satellites], used[s],
             Paint::stroked(c, kThickLine));
        line(list, state, plots[HistoryChartState::signal], systemSignals[s],
             Paint::stroked(c, kThinLine + 0.5f));
    }
    if (state.picked)
        line(list, state, plots[HistoryChartState::signal], picked,
             Paint::stroked(Colour::text(), kThickLine));
    line(list, state, plots[HistoryChartState::dop], pdop,
         Paint::stroked(kPdopGrey, kThinLine + 0.5f));
    line(list, state, plots[HistoryChartState::dop], hdop,
         Paint::stroked(Colour::text(), kThinLine + 0.5f));
    line(list, state, plots[HistoryChartState::altitude], altitude,
         Paint::stroked(Colour::text(), kThinLine + 0.5f));
    line(list, state, plots[HistoryChartState::speed], speed,
         Paint::stroked(Colour::text(), kThinLine + 0.5f));

    // The ribbon: one band per run of equal quality, as wide as its seconds.
    const RectF& ribbon = plots[HistoryChartState::quality].area;
    for (std::size_t i = 0; i < state.samples.size();) {
        std::size_t j = i + 1;
        while (j < state.samples.size() && state.samples[j].quality == state.samples[i].quality &&
               state.samples[j].second - state.samples[j - 1].second <= state.step)
            ++j;
        if (state.samples[i].quality != S::kNoQuality) {
            const float x0 = xOfSecond(state, state.samples[i].second, ribbon.x, ribbon.width);
            const float x1 =
                xOfSecond(state, state.samples[j - 1].second + state.step, ribbon.x, ribbon.width);
            const float left = std::max(x0, ribbon.x);
            const float right = std::min(x1, ribbon.x + ribbon.width);
            if (right > left)
                list.push_back(FillRect{{left, ribbon.y + 1, right - left, ribbon.height - 2},
                                        qualityColour(state.samples[i].quality)});
        }
        i = j;
    }

    // Titles over the plots.
    for (std::size_t k = 0; k < HistoryChartState::kStrips; ++k)
        list.push_back(
            Text{state.titles[k], {plots[k].area.x, titleAt[k]}, titleFont, Colour::text()});
    if (state.samples.empty()) {
        const float w = measure(state.noData, titleFont).width;
        list.push_back(Text{state.noData,
                            {plotLeft + (plotWidth - w) / 2, size.height / 2},
                            titleFont,
                            Colour::text()});
    }

    // The cursor: a line through every strip at its sample's second.
    if (state.cursor && *state.cursor < state.samples.size()) {
        const float x = xOfSecond(state, state.samples[*state.cursor].second, plotLeft, plotWidth);
        list.push_back(Path{{{x, kAxisHeight}, {x, size.height - kTopMargin}},
                            false,
                            Paint::stroked(kCursor, kThinLine)});
    }
    return list;
}

} // namespace HistoryChart
