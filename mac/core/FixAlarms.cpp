#include "FixAlarms.h"

#include "GPSFixAccuracy.h"
#include "LocalEastNorth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// How good a fix is, for "the quality fell": GPS, DGPS, RTK float, RTK fixed.
// Other qualities (PPS, estimated, manual, simulated) are not ranked.
int rank(int quality) {
    switch (quality) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 5:
        return 3;
    case 4:
        return 4;
    default:
        return 0;
    }
}

std::string qualityName(int quality) {
    const auto q = GPSFixQualityOfNumber(quality);
    return q ? GPSFixQualityName(*q) : "unknown";
}

std::string format(const char* pattern, double a, double b = 0.0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

} // namespace

void FixAlarms::lose(double seconds, const char* why, std::vector<FixAlarmEvent>& out) {
    lost_ = true;
    hadFix_ = false;
    out.push_back({FixAlarmKind::FixLost, seconds, std::string("Fix lost: ") + why});
}

std::vector<FixAlarmEvent> FixAlarms::sentence(double seconds) {
    lastSentence_ = seconds;
    return {};
}

std::vector<FixAlarmEvent> FixAlarms::tick(double seconds) {
    std::vector<FixAlarmEvent> out;
    if (settings_.fixLost && hadFix_ && !lost_ && lastSentence_ &&
        seconds - *lastSentence_ >= silenceSeconds_)
        lose(seconds, format("no sentence for %g s", silenceSeconds_).c_str(), out);
    return out;
}

std::vector<FixAlarmEvent> FixAlarms::epoch(const FixEpoch& e) {
    std::vector<FixAlarmEvent> out;
    lastSentence_ = e.seconds;
    const bool fixed = e.quality >= 1;
    if (!fixed) {
        if (settings_.fixLost && hadFix_ && !lost_) lose(e.seconds, "no fix (GGA quality 0)", out);
        hadFix_ = false;
        lastQuality_ = e.quality;
        return out;
    }
    if (lost_) {
        lost_ = false;
        out.push_back({FixAlarmKind::FixBack, e.seconds, "Fix back: " + qualityName(e.quality)});
    }
    hadFix_ = true;
    if (settings_.qualityFalls && rank(e.quality) > 0 && rank(lastQuality_) > rank(e.quality))
        out.push_back(
            {FixAlarmKind::QualityFell, e.seconds,
             "Fix quality fell: " + qualityName(lastQuality_) + " to " + qualityName(e.quality)});
    lastQuality_ = e.quality;
    if (settings_.hdopAbove && e.hdop) {
        const bool high = *e.hdop > settings_.hdopLimit;
        if (high != hdopHigh_)
            out.push_back({high ? FixAlarmKind::HdopHigh : FixAlarmKind::HdopNormal, e.seconds,
                           format(high ? "HDOP %.1f above %.1f" : "HDOP %.1f back within %.1f",
                                  *e.hdop, settings_.hdopLimit)});
        hdopHigh_ = high;
    }
    if (settings_.satellitesBelow && e.satellitesUsed) {
        const bool few = *e.satellitesUsed < settings_.satellitesLimit;
        if (few != satellitesFew_)
            out.push_back({few ? FixAlarmKind::SatellitesFew : FixAlarmKind::SatellitesEnough,
                           e.seconds,
                           format(few ? "%.0f satellites used, fewer than %.0f"
                                      : "%.0f satellites used, at least %.0f again",
                                  *e.satellitesUsed, settings_.satellitesLimit)});
        satellitesFew_ = few;
    }
    if (settings_.leftCircle && e.latitude && e.longitude) {
        const LocalEastNorth plane(settings_.centreLatitude, settings_.centreLongitude);
        const EastNorth p = plane.project(*e.latitude, *e.longitude);
        const double distance = std::hypot(p.east, p.north);
        const bool outside = distance > settings_.radiusMetres;
        if (outside != outside_)
            out.push_back({outside ? FixAlarmKind::LeftCircle : FixAlarmKind::BackInCircle,
                           e.seconds,
                           format(outside ? "Left the %.0f m circle: %.1f m from the set point"
                                          : "Back within the %.0f m circle: %.1f m from the "
                                            "set point",
                                  settings_.radiusMetres, distance)});
        outside_ = outside;
    }
    return out;
}

std::vector<FixAlarmEvent> FixAlarms::sky(double seconds, const std::vector<std::string>& inView,
                                          const std::map<std::string, double>& strengths) {
    std::vector<FixAlarmEvent> out;
    if (!settings_.interference) return out;
    std::erase_if(readings_, [&](const Reading& r) {
        return r.seconds < seconds - kInterferenceWindowSeconds;
    });
    const std::set<std::string> now(inView.begin(), inView.end());
    if (interference_) {
        // Over when at least half the satellites are back within 3 dB of
        // their signals before the fall.
        std::size_t back = 0;
        for (const auto& [id, before] : reference_) {
            const auto it = strengths.find(id);
            if (it != strengths.end() && before - it->second < 3.0) ++back;
        }
        if (back * 2 >= reference_.size()) {
            interference_ = false;
            out.push_back({FixAlarmKind::InterferenceOver, seconds,
                           "Signals recovered: interference no longer suspected"});
        }
    } else if (!readings_.empty()) {
        // The same sky: the satellites in view then and now are nearly the same.
        const std::set<std::string> then(readings_.front().inView.begin(),
                                         readings_.front().inView.end());
        std::size_t common = 0;
        for (const auto& id : now)
            common += then.count(id);
        const bool sameSky = common * 10 >= std::max(now.size(), then.size()) * 9;
        // Each satellite tracked before and still in view, with its best signal.
        std::map<std::string, double> best;
        for (const Reading& r : readings_)
            for (const auto& [id, snr] : r.strengths)
                if (now.count(id)) best[id] = std::max(best.count(id) ? best[id] : snr, snr);
        std::size_t fell = 0;
        for (const auto& [id, before] : best) {
            const auto it = strengths.find(id);
            if (it == strengths.end() || before - it->second >= kInterferenceDropDb) ++fell;
        }
        if (sameSky && best.size() >= 4 && fell * 10 >= best.size() * 8) {
            interference_ = true;
            reference_ = best;
            out.push_back(
                {FixAlarmKind::InterferenceSuspected, seconds,
                 format("Interference suspected (a guess from the signals): the signals of %.0f "
                        "of %.0f satellites fell by 6 dB or more within a few seconds",
                        static_cast<double>(fell), static_cast<double>(best.size()))});
        }
    }
    readings_.push_back({seconds, strengths, inView});
    return out;
}
