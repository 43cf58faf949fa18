#include "StatusPanelDescription.h"

#include "StatusPanelPainting.h"

#include <string_view>

namespace fixui {
namespace {

std::u16string Text(const char16_t* fixed, std::size_t width) {
    std::size_t n = 0;
    while (n < width && fixed[n] != 0)
        ++n;
    return std::u16string(fixed, n);
}

template <std::size_t N> std::u16string Field(const char16_t (&fixed)[N]) {
    const std::u16string t = Text(fixed, N);
    return t.empty() ? u"none" : t;
}

std::u16string Number(long long n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

std::u16string Satellite(std::u16string_view name, bool placed, int elevation, int azimuth, int snr,
                         bool used) {
    std::u16string s(name);
    if (placed)
        s +=
            u": elevation " + Number(elevation) + u"\u00B0, azimuth " + Number(azimuth) + u"\u00B0";
    else
        s += u": no position";
    s += u", signal " + Number(snr > 0 ? snr : 0) + u" dB-Hz";
    if (used) s += u", used";
    return s;
}

} // namespace

std::u16string DescribeStatusPanel(const fixscope::DisplayState& s, bool stale) {
    std::u16string out;
    if (stale)
        out += u"Receiver silent, last values: ";
    else if (s.noFix)
        out += u"No fix, speed and course not current: ";
    const std::u16string fix = FixWithQuality(s);
    out += u"date " + Field(s.dateText) + u", time " + Field(s.timeText) + u", fix " +
           (fix.empty() ? u"none" : fix) + u", speed " + Field(s.speedText) + u", course " +
           Field(s.courseText) + u". ";

    std::u16string list;
    int inView = 0, used = 0;
    if (s.multiSystem) {
        for (int i = 0; i < s.sky.Count(); ++i) {
            const fixscope::SkySatellite& sat = s.sky.At(i);
            ++inView;
            used += sat.used;
            std::u16string name(1, fixscope::SystemLetter(sat.system));
            const std::u16string n = Number(sat.number);
            name += (n.size() < 2 ? u"0" : u"") + n;
            list +=
                u"; " + Satellite(name, sat.placed, sat.elevation, sat.azimuth, sat.snr, sat.used);
        }
    } else {
        for (const fixscope::SatelliteRecord& r : s.satellites) {
            const std::u16string prn = Text(r.prn, fixscope::kPrnWidth);
            // "00" is a slot hidden until its GSV cycle fills it; an empty
            // number one cleared by a measurement reset: the panel shows neither.
            if (prn.empty() || prn == u"00") continue;
            ++inView;
            used += r.used;
            int elevation = 0, azimuth = 0;
            fixscope::SkyTable::PlotAngles(r.plotX, r.plotY, elevation, azimuth);
            list += u"; " + Satellite(prn, !r.unplaced, elevation, azimuth, r.snr, r.used);
        }
    }
    out += Number(inView) + u" satellites in view, " + Number(used) + u" used";
    if (!list.empty()) out += u". Satellites: " + list.substr(2);
    return out;
}

} // namespace fixui
