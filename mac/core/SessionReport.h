#pragma once
// The summary of a receiver session: how much receiver time it covered, how
// soon the first 3D fix came, how the GGA epochs shared out over the fix
// qualities, how many receiver seconds had a fix, the mean signal per
// satellite system, the scatter of the fixes (CEP50 and CEP95), HDOP and
// satellites used, and the silences of more than five seconds.
//
// Pure: fed sentence lines that passed the checksum test ("$GPGGA,..." with
// the checksum cut off). Every figure is taken on the receiver's clock, the
// UTC time of GGA, RMC, GLL, GNS and ZDA; a sentence without a time counts at
// the last time seen. `fixwatch --report` and GPS > Session report print it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SessionSpread {
    double min = 0.0;
    double median = 0.0; // the lower median (nearest rank) of an even count
    double max = 0.0;
};

struct SessionGap {
    double start = 0.0;   // receiver seconds after the session's first time
    double seconds = 0.0; // receiver seconds without a sentence
};

struct SessionFigures {
    // Keys of the fix share, by GGA quality 0 to 8.
    static constexpr std::size_t kQualities = 9;
    static constexpr const char* kQualityKeys[kQualities] = {
        "none", "GPS", "DGPS", "PPS", "RTK fixed", "RTK float", "estimated", "manual", "simulated"};
    // Keys of the mean signal, by talker of the GSV sentences.
    static constexpr std::size_t kSystems = 6;
    static constexpr const char* kSystemKeys[kSystems] = {"GP", "GL", "GA", "GB", "GQ", "GI"};

    double seconds = 0.0;
    std::optional<double> ttffSeconds;
    std::optional<double> fixShare[kQualities]; // none without a GGA epoch
    std::optional<double> availability;         // none without a receiver time
    std::optional<double> meanSnr[kSystems];    // dB-Hz; none without a figure
    std::optional<double> cep50, cep95;         // metres; none without a fix
    std::optional<SessionSpread> hdop, satellitesUsed;
    std::vector<SessionGap> gaps;
};

class SessionReport {
  public:
    // A silence longer than this is a gap.
    static constexpr double kGapSeconds = 5.0;

    // One sentence line; lines of other kinds or without the fields counted
    // are passed over.
    void addSentence(std::string_view line);
    void clear() { *this = SessionReport(); }

    SessionFigures figures() const;
    // The figures as one JSON object on one line, ending in a line feed.
    static std::string json(const SessionFigures& figures);

  private:
    struct Fix {
        double latitude;
        double longitude;
    };
    // Takes the sentence's UTC time (hhmmss.ss) as the receiver's clock, a
    // day later when it runs back by more than half a day.
    void takeTime(std::string_view utc);

    std::optional<double> firstTime_, lastTime_;
    std::optional<double> firstFix3d_;
    std::uint64_t qualityCount_[SessionFigures::kQualities] = {};
    std::uint64_t ggaEpochs_ = 0;
    // Receiver seconds with a fix: each GGA epoch's quality holds until the
    // next epoch, at most kGapSeconds.
    double fixedSeconds_ = 0.0;
    std::optional<double> lastEpoch_;
    bool lastEpochFixed_ = false;
    double snrSum_[SessionFigures::kSystems] = {};
    std::uint64_t snrCount_[SessionFigures::kSystems] = {};
    std::vector<Fix> fixes_;
    std::vector<double> hdops_, used_;
    std::vector<SessionGap> gaps_;
    double dayOffset_ = 0.0;
};

// `fixwatch --report FILE`: FILE ("-" standard input) is cut into lines as the
// serial reader cuts them, the lines that pass the checksum test go to a
// SessionReport, and its JSON object goes to `out`. Exit status 0, or 1 when
// FILE cannot be read or `out` written (with a message on `err`).
int RunFixwatchReport(const char* path, std::FILE* out, std::FILE* err);
