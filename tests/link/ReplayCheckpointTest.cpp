// A seek in a replay restores the nearest checkpoint before its target and
// decodes only from there: the decoder and the window must then hold exactly
// what decoding from the start of the file gives. And the gate builds the
// index and the checkpoints on its own thread, which a close stops.
#include "ReplayCheckpoint.h"
#include "FakeWindow.h"
#include "LineCollector.h"
#include "LineFramer.h"
#include "ReplayFile.h"
#include "ReplayGate.h"
#include "SerialLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace fixscope;
using fixtest::FakeWindow;
using fixtest::Summed;

namespace {

constexpr std::uint32_t kTick = 7; // the tests' time-to-fix clock stands still

std::string Clock(int second) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d.00", 10 + second / 3600, second / 60 % 60,
                  second % 60);
    return text;
}

// A drive of `seconds` receiver seconds that touches everything a decoder
// carries from line to line: the first fix late, a fix lost and regained,
// speeds above 100 km/h (green lines), a damaged checksum now and then, a GSA
// short of fields (the fields after it stay as the last GSA left them),
// GLONASS from half-way (every system's sky), and receiver replies (version,
// WAAS) that set controls.
std::vector<std::string> Drive(int seconds, int firstFix = 12) {
    std::vector<std::string> lines;
    const auto add = [&](const std::string& line) { lines.push_back(Summed(line) + "\r\n"); };
    add("Version:GSW3.2.4_3.1.00.12-SDK003P1.00a");
    for (int s = 0; s < seconds; ++s) {
        const std::string t = Clock(s);
        const bool fix = s >= firstFix && !(s >= 300 && s < 330);
        const bool glonass = s >= seconds / 2;
        char pos[48];
        std::snprintf(pos, sizeof pos, "4807.%04d,N,01131.%04d,E", s % 10000, (s * 7) % 10000);
        add("$GPGGA," + t + "," + pos + "," + (fix ? "1" : "0") + ",08,0.9,545.4,M,46.9,M,,*hh");
        // An error estimate whose sigmas change every second, the last one now
        // and then left empty.
        add("$GPGST," + t + ",2.1,3.4,1.9,45.0,2." + std::to_string(s % 10) + ",1.8," +
            (s % 11 == 3 ? "" : "4.2") + "*hh");
        if (s % 13 == 5)
            add(std::string("$GPGSA,A,") + (fix ? "3" : "1") + ",04,05*hh");
        else
            add(std::string("$GPGSA,A,") + (fix ? "3" : "1") + ",04,05,09," + (s % 2 ? "12" : "") +
                ",24,,,,,,,,2.5,1.3,2.1*hh");
        if (glonass) add("$GLGSA,A,3,67,68,,,,,,,,,,,2.5,1.3,2.1*hh");
        add("$GPGSV,2,1,07,04,15,270,30,05,01,010,00,09,06,292,41,12," +
            std::to_string(20 + s % 50) + ",170,38*hh");
        add("$GPGSV,2,2,07,24,57,208,39,27,67,296,40,30,40,246,*hh");
        if (glonass) add("$GLGSV,1,1,02,67,37,078,27,68,62,349,26*hh");
        std::string rmc = "$GPRMC," + t + "," + (fix ? "A" : "V") + "," + pos + "," +
                          (s % 40 < 10 ? "061.2" : "012.5") + ",084.4,230394,003.1,W*hh";
        rmc = Summed(rmc);
        if (s % 97 == 50) rmc[rmc.size() - 1] = rmc.back() == '0' ? '1' : '0'; // damaged
        lines.push_back(rmc + "\r\n");
        if (s == 150) add("WAAS Enable");
        if (s == 600) add("WAAS Disable");
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines, std::size_t from, std::size_t until) {
    std::string all;
    for (std::size_t i = from; i < until && i < lines.size(); ++i)
        all += lines[i];
    return all;
}

// The lines as the replay's reader frames them, into the decoder.
void Decode(CDecoder& decoder, const std::string& bytes) {
    LineFramer framer;
    for (const char c : bytes) {
        const auto r = framer.Push(static_cast<std::uint8_t>(c));
        if (r == LineFramer::Result::Line) decoder.DecodeLine(framer.Line());
        if (r != LineFramer::Result::More) framer.Reset();
    }
}

std::string Narrow(std::u16string_view text) {
    std::string s;
    for (const char16_t c : text) {
        if (c == 0) break;
        s += c < 128 ? static_cast<char>(c) : '?';
    }
    return s;
}

template <std::size_t N> std::string Text(const char16_t (&t)[N]) {
    return Narrow(std::u16string_view(t, N));
}

// Everything the decoder carries, as text: a difference reads as a story.
std::string Describe(const DecoderSnapshot& d) {
    const ReceiverState& s = d.state;
    std::ostringstream o;
    o << "date=" << Text(s.dateText) << " time=" << Text(s.timeText)
      << " course=" << Text(s.courseText) << " speed=" << Text(s.speedText)
      << " fix=" << Text(s.fixText) << " hdop=" << Text(s.hdopText) << " pdop=" << Text(s.pdopText)
      << " lat=" << Text(s.latHemisphere) << Text(s.latText) << " lon=" << Text(s.lonHemisphere)
      << Text(s.lonText) << " inView=" << s.satsInView << " noFix=" << s.noFix
      << " multi=" << s.multiSystem << "\n";
    for (const auto& sat : s.satellites)
        o << " [" << Text(sat.prn) << " " << sat.used << " " << sat.snr << " " << sat.plotX << ","
          << sat.plotY << " " << sat.unplaced << "]";
    o << "\nsky " << s.sky.Count() << ":";
    for (int i = 0; i < s.sky.Count(); ++i) {
        const SkySatellite& k = s.sky.At(i);
        o << " [" << k.source << " " << static_cast<int>(k.system) << " " << k.number << " "
          << k.elevation << " " << k.azimuth << " " << k.snr << " " << k.plotX << "," << k.plotY
          << " " << k.placed << k.used << k.reported << "]";
    }
    const SystemTime& t = s.localTime;
    o << "\nlocal=" << t.year << "-" << t.month << "-" << t.day << " " << t.dayOfWeek << " "
      << t.hour << ":" << t.minute << ":" << t.second << "." << t.milliseconds
      << " start=" << s.startTick << " reached=" << s.fixReached << " ttff=" << Text(s.ttffText)
      << " busy=" << s.busy << " gsa=" << d.previousWasGsa << "\n";
    if (s.position)
        o << "position " << s.position->latitude << "," << s.position->longitude << " "
          << s.position->minuteDecimals << "\n";
    const FixQuality& q = s.fixQuality;
    o << "quality=" << int(q.quality) << " gga=" << q.ggaSeen << " age=" << Text(q.diffAge)
      << " station=" << Text(q.diffStation) << " msl=" << Text(q.altitudeMsl)
      << " geoid=" << Text(q.geoidSeparation) << " ellipsoid=" << Text(q.altitudeEllipsoid)
      << " gst=" << q.gstSeen << ":";
    for (const auto& g : q.gst)
        o << " " << Text(g);
    o << "\n";
    const auto fields = [&](const char* name, const auto& table) {
        o << name << ":";
        for (const auto& f : table.slot)
            o << " " << Text(f);
        o << "\n";
    };
    fields("rmc", d.rmcFields);
    fields("gsa", d.gsaFields);
    fields("gsv", d.gsvFields);
    fields("gga", d.ggaFields);
    fields("gst", d.gstFields);
    fields("gns", d.gnsFields);
    return o.str();
}

std::string Describe(const FakeWindow& w) {
    std::ostringstream o;
    for (const auto& p : w.log)
        o << int(p.colour.r) << "," << int(p.colour.g) << "," << int(p.colour.b) << " "
          << Narrow(p.text);
    for (const auto& [id, on] : w.checks)
        o << "check " << id << "=" << on << "\n";
    for (const auto& [id, text] : w.fields)
        o << "field " << id << "=" << Narrow(text) << "\n";
    return o.str();
}

// A window and its decoder after the whole file was played once and the
// replay started again, as the window resets: the state before the restart
// (time to fix, local time, controls) is what a measurement reset keeps.
struct Played {
    FakeWindow window;
    std::uint32_t now = 1000;
    CDecoder decoder{window, nullptr, [this] { return now; }};
    explicit Played(const std::string& whole) {
        // The first play took a minute to its first fix.
        decoder.MeasurementReset();
        const std::size_t firstLine = whole.find('\n') + 1;
        Decode(decoder, whole.substr(0, firstLine));
        now += 60'000;
        Decode(decoder, whole.substr(firstLine));
        now = kTick;
        decoder.ClearDisplay();
        decoder.MeasurementReset();
        window.ClearLog();
    }
    DecoderSnapshot Snapshot() const {
        DecoderSnapshot s;
        decoder.SaveSnapshot(s);
        return s;
    }
};

std::vector<ReplayCheckpoint> Checkpoints(const std::string& bytes, int unitBytes,
                                          std::size_t interval, std::size_t chunk) {
    CheckpointBuilder builder(unitBytes, interval);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        builder.Add(data + at, std::min(chunk, bytes.size() - at));
    return builder.TakeMade();
}

const ReplayCheckpoint* NearestBefore(const std::vector<ReplayCheckpoint>& all, std::size_t line) {
    const ReplayCheckpoint* found = nullptr;
    for (const auto& c : all)
        if (c.line <= line) found = &c;
    return found;
}

} // namespace

// Decoding to a line from the start, and restoring the nearest checkpoint
// before it then decoding the rest, leave the same decoder (state, fields,
// flags) and the same window (log lines and colours, controls).
TEST(ReplayCheckpoint, ASeekThroughACheckpointEqualsDecodingFromTheStart) {
    // The first fix comes after the first checkpoint: that one has no time
    // to first fix of its own, and the one of the play before stays.
    const auto lines = Drive(900, 200);
    const std::string whole = Join(lines, 0, lines.size());
    const auto checkpoints = Checkpoints(whole, 1, 600, 4096);
    ASSERT_GE(checkpoints.size(), 4u) << lines.size() << " lines";
    ASSERT_FALSE(checkpoints[0].ttffSet);
    ASSERT_TRUE(checkpoints[2].ttffSet);
    const std::size_t c1 = checkpoints[1].line, c2 = checkpoints[2].line;
    const std::size_t last = checkpoints.back().line;
    ASSERT_GT(c2 - c1, 600u) << "checkpoints closer than their interval";

    struct Case {
        const char* legend;
        std::size_t target;
    } cases[] = {
        {"before the first checkpoint", checkpoints[0].line - 1},
        {"one line after the first checkpoint, before the first fix", checkpoints[0].line + 1},
        {"at a checkpoint", c1},
        {"one line after it", c1 + 1},
        {"one line before the next", c2 - 1},
        {"among the GLONASS lines", lines.size() * 3 / 4},
        {"at the last checkpoint", last},
        {"the end of the file", lines.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.legend) + ": line " + std::to_string(c.target));
        Played fromStart(whole);
        Decode(fromStart.decoder, Join(lines, 0, c.target));

        Played seek(whole);
        const ReplayCheckpoint* at = NearestBefore(checkpoints, c.target);
        std::size_t from = 0;
        if (at) {
            RestoreCheckpoint(*at, seek.decoder, seek.window);
            from = at->line;
        }
        Decode(seek.decoder, Join(lines, from, c.target));

        EXPECT_EQ(Describe(seek.Snapshot()), Describe(fromStart.Snapshot()));
        EXPECT_EQ(Describe(seek.window), Describe(fromStart.window));
        if (c.target > 0) {
            EXPECT_EQ(Narrow(seek.window.log.back().text), lines[c.target - 1]);
        }
    }
}

// Every place a checkpoint can fall (a checkpoint at every emptying of the
// log: after any sentence of an epoch), and the lines just after it.
TEST(ReplayCheckpoint, EveryCheckpointAndTheLinesAfterItEqualDecodingFromTheStart) {
    const auto lines = Drive(1200);
    const std::string whole = Join(lines, 0, lines.size());
    const auto checkpoints = Checkpoints(whole, 1, 1, 65536);
    ASSERT_GE(checkpoints.size(), 12u);
    for (const auto& checkpoint : checkpoints) {
        for (const std::size_t after : {0, 1, 2, 5}) {
            const std::size_t target = checkpoint.line + after;
            SCOPED_TRACE("line " + std::to_string(target));
            Played fromStart(whole);
            Decode(fromStart.decoder, Join(lines, 0, target));
            Played seek(whole);
            RestoreCheckpoint(checkpoint, seek.decoder, seek.window);
            Decode(seek.decoder, Join(lines, checkpoint.line, target));
            ASSERT_EQ(Describe(seek.Snapshot()), Describe(fromStart.Snapshot()));
            ASSERT_EQ(Describe(seek.window), Describe(fromStart.window));
        }
    }
}

// The checkpoints are the same whatever the chunks the file comes in, and a
// recording (UTF-16LE units after the mark) gives those of the same capture.
TEST(ReplayCheckpoint, ChunksAndRecordingsGiveTheSameCheckpoints) {
    const auto lines = Drive(400);
    const std::string whole = Join(lines, 0, lines.size());
    const auto reference = Checkpoints(whole, 1, 100, whole.size());
    ASSERT_GE(reference.size(), 3u);
    std::string units;
    for (const char c : whole) {
        units += c;
        units += '\0';
    }
    struct Case {
        const char* legend;
        const std::string* bytes;
        int unitBytes;
        std::size_t chunk;
    } cases[] = {
        {"bytes one by one", &whole, 1, 1},
        {"7-byte chunks", &whole, 1, 7},
        {"a recording in 4096-byte chunks", &units, 2, 4096},
        {"a recording in 3-byte chunks", &units, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        const auto got = Checkpoints(*c.bytes, c.unitBytes, 100, c.chunk);
        ASSERT_EQ(got.size(), reference.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].line, reference[i].line);
            EXPECT_EQ(got[i].decodedLines, reference[i].decodedLines);
            EXPECT_EQ(Describe(got[i].decoder), Describe(reference[i].decoder));
            EXPECT_EQ(got[i].logPiece, reference[i].logPiece);
        }
    }
}

namespace {

std::string WriteTemp(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name + std::to_string(::getpid());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

constexpr auto kDeadline = std::chrono::seconds(20);

} // namespace

// The gate's own thread indexes the file as IndexReplayFile does, and keeps
// the checkpoints the builder makes; the caller's descriptor is not moved.
TEST(ReplayGate, IndexesAndKeepsCheckpointsOnItsOwnThread) {
    const auto lines = Drive(900);
    const std::string whole = Join(lines, 0, lines.size());
    const std::string path = WriteTemp("gate_index_", whole);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto gate = ReplayGate::IndexInBackground(fd, 0, false, 600);
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->AwaitIndexed(std::chrono::steady_clock::now() + kDeadline));
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0);
    int error = 0;
    const auto reference = IndexReplayFile(fd, error);
    ASSERT_NE(reference, nullptr);
    const auto view = gate->Snapshot();
    EXPECT_FALSE(view.indexing);
    EXPECT_EQ(view.lines, reference->LineCount());
    EXPECT_EQ(view.indexedBytes, whole.size());
    EXPECT_EQ(view.fileBytes, whole.size());
    for (std::size_t line = 0; line <= reference->LineCount(); line += 97)
        EXPECT_EQ(gate->Index().LineOffset(line), reference->LineOffset(line)) << line;
    EXPECT_EQ(gate->Index().Events().size(), reference->Events().size());
    const auto checkpoints = Checkpoints(whole, 1, 600, 4096);
    ASSERT_EQ(view.checkpoints, checkpoints.size());
    for (const auto& c : checkpoints) {
        const auto got = gate->CheckpointAt(c.line);
        ASSERT_TRUE(got) << c.line;
        EXPECT_EQ(Describe(got->decoder), Describe(c.decoder));
    }
    EXPECT_FALSE(gate->CheckpointAt(checkpoints[0].line + 1));
    EXPECT_FALSE(ReplayGate::IndexInBackground(-1, 0, false)) << "no descriptor";
    ::close(fd);
    ::unlink(path.c_str());
}

// Where a move sends the reader: back, or forward past a checkpoint, it
// starts again from the nearest checkpoint before the target (from the start
// of the file when there is none); forward short of one, it reads on.
TEST(ReplayGate, AMoveStartsAgainFromTheNearestCheckpointBeforeItsTarget) {
    const auto lines = Drive(900);
    const std::string whole = Join(lines, 0, lines.size());
    const std::string path = WriteTemp("gate_moves_", whole);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto checkpoints = Checkpoints(whole, 1, 600, 4096);
    ASSERT_GE(checkpoints.size(), 3u);
    const std::size_t c0 = checkpoints[0].line, c1 = checkpoints[1].line;
    struct Case {
        const char* legend;
        std::size_t at, target;
        ReplayGate::Turn turn;
        std::size_t resumeLine;
    } cases[] = {
        {"back, before every checkpoint", c1 + 10, 5, ReplayGate::Turn::Restart, 0},
        {"back, past a checkpoint", c1 + 10, c1 + 2, ReplayGate::Turn::Restart, c1},
        {"back, to a checkpoint's line", c1 + 10, c1, ReplayGate::Turn::Restart, c1},
        {"forward, short of a checkpoint", 10, c0 - 1, ReplayGate::Turn::Go, 0},
        {"forward, past one", 10, c0 + 5, ReplayGate::Turn::Restart, c0},
        {"forward, past two", 10, c1 + 5, ReplayGate::Turn::Restart, c1},
        {"forward, from a checkpoint to before the next", c0, c1 - 1, ReplayGate::Turn::Go, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        auto gate = ReplayGate::IndexInBackground(fd, 0, false, 600);
        ASSERT_TRUE(gate->AwaitIndexed(std::chrono::steady_clock::now() + kDeadline));
        gate->Seek(c.at);
        // The reader takes the first move (from the start) and reads up to `at`.
        ReplayGate::Resume resume{99, 99};
        std::uint64_t offset = gate->Index().LineOffset(0);
        if (c.at >= c0) {
            ASSERT_EQ(gate->AwaitLine(offset, &resume), ReplayGate::Turn::Restart);
            offset = resume.offset;
        }
        offset = gate->Index().LineOffset(c.at);
        gate->Seek(c.target);
        resume = {99, 99};
        EXPECT_EQ(gate->AwaitLine(offset, &resume), c.turn);
        if (c.turn == ReplayGate::Turn::Restart) {
            EXPECT_EQ(resume.line, c.resumeLine);
            EXPECT_EQ(resume.offset, gate->Index().LineOffset(c.resumeLine));
        }
        EXPECT_EQ(gate->Snapshot().position, c.target);
    }
    ::close(fd);
    ::unlink(path.c_str());
}

namespace {

// The window's side of the real reader: a gate that indexes on its thread.
class IndexingWindow : public FakeWindow {
  public:
    std::shared_ptr<ReplayGate> ReplayGateFor(int fd) override {
        gate = ReplayGate::IndexInBackground(fd, 0, false, interval);
        return gate;
    }
    std::size_t interval = 600;
    std::shared_ptr<ReplayGate> gate;
};

template <typename F> bool WaitUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

// With the real reader: a seek back past a checkpoint hands the window the
// restart line naming that checkpoint, then the file from the checkpoint's
// line on, up to the target; the window's state there is the restored one.
TEST(ReplayGate, TheReaderStartsAgainAtTheCheckpointItNames) {
    const auto lines = Drive(900);
    const std::string whole = Join(lines, 0, lines.size());
    const std::string path = WriteTemp("gate_reader_", whole);
    IndexingWindow window;
    window.replayFile = path;
    fixtest::LineCollector collector;
    std::mutex mutex;
    std::vector<std::size_t> restarts;
    collector.onLine = [&](const char16_t* line) {
        if (line[0] != 0) return;
        std::lock_guard lock(mutex);
        restarts.push_back(ReplayRestartFrom(line));
    };
    auto link = std::make_unique<CSerialLink>(window);
    ASSERT_TRUE(link->OpenLink(collector, kReplayEntry, 0));
    ASSERT_NE(window.gate, nullptr);
    ASSERT_TRUE(window.gate->AwaitIndexed(std::chrono::steady_clock::now() + kDeadline));
    const auto checkpoints = Checkpoints(whole, 1, 600, 4096);
    ASSERT_GE(checkpoints.size(), 3u);
    const std::size_t c1 = checkpoints[1].line;
    const auto count = [&] { return collector.Lines().size(); };

    window.gate->Seek(c1 + 40);
    ASSERT_TRUE(WaitUntil([&] { return count() == c1 + 40 - c1 + 1; })) << count();
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(restarts, std::vector<std::size_t>{c1});
    }
    auto got = collector.Lines();
    EXPECT_EQ(got[0], u"") << "the restart line comes first";
    EXPECT_EQ(Narrow(got[1]), lines[c1]);
    EXPECT_EQ(Narrow(got.back()), lines[c1 + 39]);

    // Back before the first checkpoint: from the start of the file.
    window.gate->Seek(3);
    ASSERT_TRUE(WaitUntil([&] { return count() == c1 + 40 - c1 + 1 + 4; })) << count();
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(restarts, (std::vector<std::size_t>{c1, 0}));
    }
    got = collector.Lines();
    EXPECT_EQ(Narrow(got[got.size() - 3]), lines[0]);

    auto closed = std::async(std::launch::async, [&] {
        link->CloseLink();
        link.reset();
    });
    EXPECT_EQ(closed.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    ::unlink(path.c_str());
}

// Closing while the gate still indexes a large file stops its thread: the
// index ends where it was, and the gate goes without waiting for the rest.
TEST(ReplayGate, AStopEndsTheIndexingPartWay) {
    std::string chunk;
    for (const auto& line : Drive(3000))
        chunk += line;
    const std::string path = WriteTemp("gate_stop_", "");
    {
        std::ofstream out(path, std::ios::binary);
        while (static_cast<std::size_t>(out.tellp()) < (24u << 20))
            out << chunk;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto gate = ReplayGate::IndexInBackground(fd, 0, true);
    ::close(fd); // the gate reads a descriptor of its own
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return gate->Snapshot().indexedBytes > 0; }));
    gate->Stop();
    ASSERT_TRUE(gate->AwaitIndexed(std::chrono::steady_clock::now() + kDeadline));
    const auto view = gate->Snapshot();
    EXPECT_LT(view.indexedBytes, view.fileBytes) << "the indexing went on to the end";
    EXPECT_EQ(gate->AwaitLine(0), ReplayGate::Turn::Stopped);
    gate.reset();
    ::unlink(path.c_str());
}

// A replay that plays while its index is built keeps the receiver's pace:
// the gate is made before any time is indexed, and the rhythm starts at the
// first time there is instead of letting every line go at once.
TEST(ReplayGate, PlayingWhileTheIndexIsBuiltKeepsTheReceiversPace) {
    const auto lines = Drive(60);
    const std::string path = WriteTemp("gate_pace_", Join(lines, 0, lines.size()));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::atomic<std::int64_t> now{0};
    auto gate = ReplayGate::IndexInBackground(fd, 1, true, 600, [&] { return now.load(); });
    ::close(fd);
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->AwaitIndexed(std::chrono::steady_clock::now() + kDeadline));
    const auto& index = gate->Index();
    const std::size_t second = index.NextEpochStart(1); // line 0 has no time
    const std::size_t third = index.NextEpochStart(second);
    ASSERT_LT(third, index.LineCount());
    EXPECT_FALSE(gate->WouldWait(index.LineOffset(second - 1))) << "the first second goes";
    EXPECT_TRUE(gate->WouldWait(index.LineOffset(second))) << "the next waits for its second";
    now = 999;
    EXPECT_TRUE(gate->WouldWait(index.LineOffset(second)));
    now = 1000;
    EXPECT_FALSE(gate->WouldWait(index.LineOffset(second)));
    EXPECT_TRUE(gate->WouldWait(index.LineOffset(third)));
    ::unlink(path.c_str());
}
