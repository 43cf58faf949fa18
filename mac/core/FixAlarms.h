#pragma once
// The alarms of a running session, as a state machine fed what the receiver
// says and when: fix lost (GGA quality 0, or no sentence for the silence
// time) and back, the fix quality falling (RTK fixed to float, float to DGPS,
// DGPS to GPS), HDOP above a limit, satellites used below a limit, leaving a
// circle around a set point, and a guess at interference (the signals of
// nearly every tracked satellite fall by 6 dB or more within a few seconds
// while the same satellites stay in view). Each alarm is told once per
// change: once when it starts, once when it ends.
//
// Pure: the times are the caller's (seconds on any steady clock), and nothing
// here shows, writes or sends anything.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct FixAlarmSettings {
    bool fixLost = true;
    bool qualityFalls = false;
    bool hdopAbove = false;
    double hdopLimit = 5.0;
    bool satellitesBelow = false;
    int satellitesLimit = 4;
    bool leftCircle = false;
    double centreLatitude = 0.0;
    double centreLongitude = 0.0;
    double radiusMetres = 10.0;
    bool interference = false;
};

enum class FixAlarmKind {
    FixLost,
    FixBack,
    QualityFell,
    HdopHigh,
    HdopNormal,
    SatellitesFew,
    SatellitesEnough,
    LeftCircle,
    BackInCircle,
    InterferenceSuspected,
    InterferenceOver,
};

struct FixAlarmEvent {
    FixAlarmKind kind;
    double seconds = 0.0;
    std::string text; // one English line for the monitor, the log and the desktop
};

// One GGA epoch.
struct FixEpoch {
    double seconds = 0.0;
    int quality = 0;
    std::optional<double> hdop;
    std::optional<int> satellitesUsed;
    std::optional<double> latitude, longitude;
};

class FixAlarms {
  public:
    // No sentence for this long is a lost fix; tests shorten it.
    static constexpr double kSilenceSeconds = 5.0;
    // The signals are compared with their best of this many seconds before.
    static constexpr double kInterferenceWindowSeconds = 5.0;
    static constexpr double kInterferenceDropDb = 6.0;

    void setSettings(const FixAlarmSettings& settings) { settings_ = settings; }
    const FixAlarmSettings& settings() const { return settings_; }
    void setSilenceSeconds(double seconds) { silenceSeconds_ = seconds; }

    // Any verified sentence at `seconds`.
    std::vector<FixAlarmEvent> sentence(double seconds);
    // A GGA epoch (also counts as a sentence).
    std::vector<FixAlarmEvent> epoch(const FixEpoch& epoch);
    // The signal of every satellite in view at `seconds` (key: system and
    // number, such as "GP12"; a satellite without a signal is left out of
    // `strengths` but named in `inView`).
    std::vector<FixAlarmEvent> sky(double seconds, const std::vector<std::string>& inView,
                                   const std::map<std::string, double>& strengths);
    // Time passes without a sentence: a lost fix after the silence time.
    std::vector<FixAlarmEvent> tick(double seconds);

  private:
    void lose(double seconds, const char* why, std::vector<FixAlarmEvent>& out);

    FixAlarmSettings settings_;
    double silenceSeconds_ = kSilenceSeconds;
    std::optional<double> lastSentence_;
    bool lost_ = false;   // a "fix lost" was told and no "back" yet
    bool hadFix_ = false; // a fix was seen since the start or the last loss
    int lastQuality_ = 0;
    bool hdopHigh_ = false;
    bool satellitesFew_ = false;
    bool outside_ = false;
    bool interference_ = false;
    struct Reading {
        double seconds;
        std::map<std::string, double> strengths;
        std::vector<std::string> inView;
    };
    std::vector<Reading> readings_;
    // The best signals before the fall, while interference is suspected.
    std::map<std::string, double> reference_;
};
