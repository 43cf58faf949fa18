#include "HeadlessDecode.h"

#include "FixedText.h"
#include "LinkSession.h"
#include "SignalBand.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fixscope {

namespace {

// The window's effects without a window: only what the JSON reports is kept.
class HeadlessWindow final : public WindowEffects {
  public:
    explicit HeadlessWindow(std::string path) : path_(std::move(path)) {}

    void SetLogColour(Colour colour) override { colour_ = colour; }
    void AppendLog(std::u16string_view) override { appendedColour = colour_; }
    void ClearLog() override {}
    int LogLineCount() override { return 0; }
    void ReplaceLog(std::u16string_view) override {}
    void SetCheckBox(int controlId, bool checked) override {
        if (controlId == IDC_WAAS) waas = checked;
    }
    void SetFieldText(int controlId, std::u16string_view text) override {
        if (controlId == IDC_SIRF_VERSION) sirfVersion.assign(text);
        if (controlId == IDC_FW_VERSION) fwVersion.assign(text);
    }
    std::u16string GetFieldText(int, std::size_t) override { return {}; }
    void EnableControl(int, bool) override {}
    void RepaintStatus() override {}
    void SetTitle(std::u16string_view) override {}
    void StartTimer(int, std::uint32_t) override {}
    void KillTimer(int) override {}
    std::optional<std::string> ChooseReplayFile() override { return path_; }

    Colour appendedColour = kBlack;
    bool waas = false;
    std::u16string sirfVersion;
    std::u16string fwVersion;

  private:
    std::string path_;
    Colour colour_ = kBlack;
};

void AppendJsonString(std::string& out, std::u16string_view text) {
    out += '"';
    for (const unsigned char c : ToUtf8(text)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
                out += esc;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

const char* ColourName(Colour c) {
    if (c == kGreen) return "green";
    if (c == kRed) return "red";
    return "black";
}

class JsonPrinter final : public LineHandOff {
  public:
    JsonPrinter(HeadlessWindow& window, std::FILE* out,
                std::optional<PositionFormat> positionFormat)
        : window_(window), out_(out), positionFormat_(positionFormat) {}
    void Attach(CLinkSession* session) { session_ = session; }

    int HandOverLine(const char16_t* line) override {
        const int result = session_->DecodeLine(line);
        Print(session_->State());
        return result;
    }
    void ReplayEnded() override {
        std::lock_guard lock(mutex_);
        ended_ = true;
        wake_.notify_all();
    }
    void ReplayReadFailed(int error) override {
        std::lock_guard lock(mutex_);
        readError_ = error;
    }
    // The errno of the read that ended the input early; 0 when it was read to its end.
    int WaitForEnd() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return ended_; });
        return readError_;
    }

  private:
    void Field(std::string& s, const char* key, std::u16string_view text) {
        s += ",\"";
        s += key;
        s += "\":";
        AppendJsonString(s, text);
    }

    // A GPS-only receiver: the twelve slots, as they always were.
    static void AppendGpsSlots(std::string& s, const ReceiverState& st) {
        s += ",\"satsInView\":" + std::to_string(st.satsInView);
        s += ",\"sats\":[";
        for (int i = 0; i < kSatelliteSlots; ++i) {
            const SatelliteRecord& sat = st.satellites[i];
            if (i > 0) s += ',';
            s += "{\"prn\":";
            AppendJsonString(s, TextOf(sat.prn));
            s += ",\"used\":";
            s += sat.used ? "true" : "false";
            s += ",\"snr\":" + std::to_string(sat.snr) + ",\"x\":" + std::to_string(sat.plotX) +
                 ",\"y\":" + std::to_string(sat.plotY) + "}";
        }
        s += ']';
    }

    // Each band the satellite is received on, once a GSV with a signal id was
    // decoded: the id, the band's name and the signal ("snr").
    static void AppendSignals(std::string& s, const SkySatellite& sat) {
        s += ",\"signals\":[";
        bool first = true;
        for (int k = 0; k < sat.signalCount; ++k) {
            const SkySignal& signal = sat.bands[k];
            if (signal.id == 0) continue; // the receiver's one band has no name
            if (!first) s += ',';
            first = false;
            s += "{\"id\":\"";
            s += signal.id;
            s += "\",\"band\":\"";
            s += SignalBand(sat.system, signal.id);
            s += "\",\"snr\":";
            s += std::to_string(signal.snr);
            s += '}';
        }
        s += ']';
    }

    // Once a second system was seen: every satellite in view with its system
    // ("sys", the talker of its system), the count of those in view and used.
    static void AppendSky(std::string& s, const SkyTable& sky) {
        s += ",\"satsInView\":" + std::to_string(sky.Count());
        s += ",\"satsUsed\":" + std::to_string(sky.UsedCount());
        s += ",\"sats\":[";
        for (int i = 0; i < sky.Count(); ++i) {
            const SkySatellite& sat = sky.At(i);
            if (i > 0) s += ',';
            // Two digits at least, as "%02d" gives them; the common case without
            // snprintf, which was most of the cost of a line of many satellites.
            char prn[16];
            const int number = static_cast<int>(sat.number);
            if (number >= 0 && number < 100) {
                prn[0] = static_cast<char>('0' + number / 10);
                prn[1] = static_cast<char>('0' + number % 10);
                prn[2] = '\0';
            } else {
                std::snprintf(prn, sizeof prn, "%02d", number);
            }
            s += "{\"sys\":\"";
            s += SystemCode(sat.system);
            s += "\",\"prn\":\"";
            s += prn;
            s += "\",\"used\":";
            s += sat.used ? "true" : "false";
            s += ",\"snr\":" + std::to_string(sat.snr);
            if (sat.placed) {
                s += ",\"x\":" + std::to_string(sat.plotX) + ",\"y\":" + std::to_string(sat.plotY);
            }
            if (sky.SignalIdsSeen()) AppendSignals(s, sat);
            s += '}';
        }
        s += ']';
    }

    // The receiver's word on its fix, after every other key: each once a
    // sentence gave it, numbers as the receiver wrote them.
    static void AppendFixQuality(std::string& s, const FixQuality& q) {
        const auto number = [&s](const char* key, std::u16string_view sent) {
            if (sent.empty()) return;
            s += ",\"";
            s += key;
            s += "\":" + JsonNumber(sent);
        };
        if (const char* name = QualityName(q.quality)) {
            s += ",\"quality\":\"";
            s += name;
            s += '"';
        }
        number("diffAge", TextOf(q.diffAge));
        if (q.diffStation[0] != 0) {
            s += ",\"diffStation\":";
            AppendJsonString(s, TextOf(q.diffStation));
        }
        number("altitudeMsl", TextOf(q.altitudeMsl));
        number("geoidSeparation", TextOf(q.geoidSeparation));
        number("altitudeEllipsoid", TextOf(q.altitudeEllipsoid));
        if (!q.gstSeen) return;
        static constexpr const char* kGstKeys[kGstValues] = {
            "rms", "semiMajor", "semiMinor", "orientation", "sigmaLat", "sigmaLon", "sigmaAlt"};
        s += ",\"gst\":{";
        const std::size_t open = s.size();
        for (int k = 0; k < kGstValues; ++k)
            number(kGstKeys[k], TextOf(q.gst[k]));
        if (s.size() > open) s.erase(open, 1); // the first member's comma
        s += '}';
    }

    void Print(const ReceiverState& st) {
        std::string s = "{\"n\":" + std::to_string(++count_);
        s += ",\"colour\":\"";
        s += ColourName(window_.appendedColour);
        s += '"';
        Field(s, "date", TextOf(st.dateText));
        Field(s, "time", TextOf(st.timeText));
        Field(s, "course", TextOf(st.courseText));
        Field(s, "speed", TextOf(st.speedText));
        Field(s, "fix", TextOf(st.fixText));
        Field(s, "hdop", TextOf(st.hdopText));
        Field(s, "pdop", TextOf(st.pdopText));
        Field(s, "latH", TextOf(st.latHemisphere));
        Field(s, "lat", TextOf(st.latText));
        Field(s, "lonH", TextOf(st.lonHemisphere));
        Field(s, "lon", TextOf(st.lonText));
        if (positionFormat_) {
            const std::string text =
                st.position ? PositionText(*st.position, *positionFormat_) : std::string();
            s += ",\"position\":";
            AppendJsonString(s, FromUtf8(text));
        }
        // The receiver says it has no fix: position, course and speed are old.
        s += ",\"stale\":";
        s += st.noFix ? "true" : "false";
        if (st.multiSystem)
            AppendSky(s, st.sky);
        else
            AppendGpsSlots(s, st);
        Field(s, "ttff", TextOf(st.ttffText));
        s += ",\"waas\":";
        s += window_.waas ? "true" : "false";
        Field(s, "sirfVersion", window_.sirfVersion);
        Field(s, "fwVersion", window_.fwVersion);
        AppendFixQuality(s, st.fixQuality);
        s += "}\n";
        // After a failed write the output is incomplete; the caller reports it.
        errno = 0;
        if (writeError_ == 0 && std::fwrite(s.data(), 1, s.size(), out_) != s.size())
            writeError_ = errno != 0 ? errno : EIO;
    }

  public:
    // The error of the first failed write, flushing at the end; 0 when all
    // the output went out.
    int FinishOutput() {
        errno = 0;
        if (writeError_ == 0 && (std::fflush(out_) != 0 || std::ferror(out_)))
            writeError_ = errno != 0 ? errno : EIO;
        return writeError_;
    }

  private:
    HeadlessWindow& window_;
    std::FILE* out_;
    std::optional<PositionFormat> positionFormat_;
    CLinkSession* session_ = nullptr;
    long count_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ended_ = false;
    int readError_ = 0;
    int writeError_ = 0;
};

// The input opened once, read-only: the file, or standard input for "-". A FIFO
// or pipe is read through this one descriptor, so nothing its writer sends is
// lost to a second open. -1 with errno set when it cannot be read.
int OpenInput(const char* path) {
    const int fd = std::strcmp(path, "-") == 0 ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                                               : ::open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    if (error == 0) return fd;
    ::close(fd);
    errno = error;
    return -1;
}

} // namespace

int RunHeadlessDecode(const char* path, std::FILE* out, std::FILE* err,
                      std::optional<PositionFormat> positionFormat) {
    if (path == nullptr || *path == 0) {
        std::fprintf(err, "fixscope: --decode needs a capture file\n");
        return 1;
    }
    const char* name = std::strcmp(path, "-") == 0 ? "standard input" : path;
    const int fd = OpenInput(path);
    if (fd < 0) {
        std::fprintf(err, "fixscope: cannot read %s: %s\n", name, std::strerror(errno));
        return 1;
    }
    ::tzset();
    HeadlessWindow window(path);
    JsonPrinter printer(window, out, positionFormat);
    int readError = 0;
    {
        CLinkSession session(window, printer);
        printer.Attach(&session);
        session.MeasurementReset();
        if (!session.OpenReplayDescriptor(fd)) {
            std::fprintf(err, "fixscope: cannot read %s: %s\n", name, std::strerror(errno));
            return 1;
        }
        // A read that fails (an I/O error, a file the kernel will not hand
        // out) is no end of the capture: what was decoded is kept, and the
        // failure is reported.
        readError = printer.WaitForEnd();
        session.CloseLink();
    }
    const int writeError = printer.FinishOutput();
    if (readError != 0)
        std::fprintf(err, "fixscope: cannot read %s: %s\n", name, std::strerror(readError));
    if (writeError != 0)
        std::fprintf(err, "fixscope: cannot write the decoded output: %s\n",
                     std::strerror(writeError));
    return readError != 0 || writeError != 0 ? 1 : 0;
}

} // namespace fixscope
