/*
 * Tests the line index over captured NMEA text. Bytes go in through Add in chunks of any size and
 * Finish must follow. The tests then check line start offsets, the receiver time each line
 * carries, lookups by offset and by time, and events for fix changes and gaps. In these tests the
 * constructor's first two arguments act as the width of one character in bytes and the file offset
 * of the first byte fed. The last test checks that IndexReplayFile reads only regular files and
 * that ReadReplayLines fetches lines by number.
 */
#include "ReplayIndex.h"
#include "NmeaSentence.h"
#include "ReplayFile.h"
#include "ReplayPlayer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace fixscope;

namespace {

// An RMC sentence with status 'A' counts as a fix in the events test, and 'V' counts as a lost
// fix.
std::string Rmc(const std::string& time, char status) {
    return fixtest::NmeaSentence("GPRMC," + time + "," + status +
                                 ",4807.038,N,01131.000,E,0.0,0.0,230394,,");
}
// A GGA quality of 0 is read as no fix, and 1 or 2 as a fix.
std::string Gga(const std::string& time, int quality) {
    return fixtest::NmeaSentence("GPGGA," + time + ",4807.038,N,01131.000,E," +
                                 std::to_string(quality) + ",08,0.9,545.4,M,46.9,M,,");
}
// A GSA mode of 1 counts as no fix type, so only a move to 2 or 3 raises a change.
std::string Gsa(int mode) {
    return fixtest::NmeaSentence("GPGSA,A," + std::to_string(mode) +
                                 ",04,05,,,,,,,,,,,2.5,1.3,2.1");
}
// GSV carries no time, so its line takes the time of the line before it.
std::string Gsv() {
    return fixtest::NmeaSentence("GPGSV,1,1,01,04,40,083,46");
}

// Feeds the text in pieces of chunk bytes, the last one shorter: 20 bytes at the default of 7 go
// in as 7, 7 and 6, so sentences break across Add calls.
ReplayIndex IndexOf(const std::string& text, std::size_t chunk = 7,
                    std::int64_t gapMs = ReplayIndex::kDefaultGapMs) {
    ReplayIndex index(1, 0, gapMs);
    for (std::size_t i = 0; i < text.size(); i += chunk)
        index.Add(reinterpret_cast<const unsigned char*>(text.data() + i),
                  std::min(chunk, text.size() - i));
    // Finish counts a last line that has no newline, as the "tail" line below shows.
    index.Finish();
    return index;
}

// The same lines as one of fixscope's recordings: the mark, then each byte
// as the low byte of a UTF-16LE unit.
std::string AsRecording(const std::string& text) {
    // The reader strips these two mark bytes, so the recording test feeds from offset 2.
    std::string out = "\xFF\xFE";
    for (const char c : text) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

} // namespace

TEST(ReplayIndex, LineOffsetsInAnyChunkingAndInRecordings) {
    // A garbage line, a lone "\r\n" and an unterminated tail each count as a line.
    const std::string lines[] = {"garbage\n", Rmc("120000.00", 'A'), Gsv(), "\r\n", "tail"};
    std::string text;
    std::vector<std::uint64_t> starts;
    for (const auto& l : lines) {
        starts.push_back(text.size());
        text += l;
    }
    struct Row {
        const char* legend;
        std::size_t chunk;
    };
    const Row rows[] = {{"one byte at a time", 1}, {"seven", 7}, {"all at once", 4096}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const ReplayIndex index = IndexOf(text, r.chunk);
        ASSERT_EQ(index.LineCount(), starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ(index.LineOffset(i), starts[i]);
        EXPECT_EQ(index.EndOffset(), text.size());
        // Asking for the offset of line LineCount() gives the end, so line i spans LineOffset(i)
        // up to LineOffset(i + 1).
        EXPECT_EQ(index.LineOffset(index.LineCount()), text.size());
        // "120000.00" gives 12 × 3600 × 1000 = 43,200,000 ms since midnight.
        EXPECT_EQ(index.LineTime(1), 12 * 3600 * 1000);
    }
    // A recording: offsets in bytes of the file, after its mark (which the
    // reader of the file takes away).
    const std::string recording = AsRecording(text);
    // With width 2 and base 2, the second line, 8 text bytes in after "garbage\n", sits at 2 + 2 ×
    // 8 = 18.
    ReplayIndex index(2, 2);
    // Five-byte pieces split the two-byte units across Add calls.
    for (std::size_t i = 2; i < recording.size(); i += 5)
        index.Add(reinterpret_cast<const unsigned char*>(recording.data() + i),
                  std::min<std::size_t>(5, recording.size() - i));
    index.Finish();
    ASSERT_EQ(index.LineCount(), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(index.LineOffset(i), 2 + 2 * starts[i]);
    EXPECT_EQ(index.LineTime(1), 12 * 3600 * 1000);
}

TEST(ReplayIndex, ReceiverTimesOfLines) {
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        std::vector<std::optional<std::int64_t>> expected; // per line
    };
    const std::int64_t noon = 12 * 3600 * 1000;
    // "120001.5" gives noon + 1500 and "120000.123456" gives noon + 123, so extra fraction digits
    // are cut off. The *00 checksum, "12:00:01" and hour 25 are each ignored, so the earlier noon
    // holds. 23:59:59 gives 86,399,000, and the 00:00:00 after it gives kDayMs rather than zero.
    const Row rows[] = {
        {"lines without a time take the one before; none before the first",
         {Gsv(), Gga("120000", 1), Gsa(3), Rmc("120001.5", 'A'), Gsv()},
         {std::nullopt, noon, noon, noon + 1500, noon + 1500}},
        {"ZDA gives a time too; fractions of any length",
         {fixtest::NmeaSentence("GPZDA,120000.123456,23,03,1994,00,00"), Gga("120000.1", 1)},
         {noon + 123, noon + 100}},
        {"a wrong checksum or a malformed time says nothing",
         {Gga("120000", 1), "$GPGGA,130000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n",
          Gga("12:00:01", 1), Gga("250000", 1)},
         {noon, noon, noon, noon}},
        {"other talkers count; past midnight is the next day",
         {fixtest::NmeaSentence("GNRMC,235959,A,4807.038,N,01131.000,E,0.0,0.0,230394,,"),
          Gga("000000", 1)},
         {86'399'000, ReplayIndex::kDayMs}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        std::string text;
        for (const auto& l : r.lines)
            text += l;
        const ReplayIndex index = IndexOf(text);
        ASSERT_EQ(index.LineCount(), r.expected.size());
        for (std::size_t i = 0; i < r.expected.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i));
            EXPECT_EQ(index.LineTime(i), r.expected[i]);
        }
    }
}

TEST(ReplayIndex, SeeksByOffsetAndTime) {
    // Lines 0-2 at 10:00:00, 3-5 at 10:00:01, 6-8 at 10:00:05.
    std::string text;
    // Each epoch is a GGA, a GSA and an RMC sharing one time.
    for (const char* t : {"100000", "100001", "100005"})
        text += Gga(t, 1) + Gsa(3) + Rmc(t, 'A');
    const ReplayIndex index = IndexOf(text);
    const std::int64_t ten = 10 * 3600 * 1000;
    ASSERT_EQ(index.LineCount(), 9u);
    struct OffsetRow {
        const char* legend;
        std::uint64_t offset;
        std::size_t line;
    };
    // LineAtOffset gives the line holding the offset, and LineCount() (here 9) for any offset at
    // or past the end.
    const OffsetRow offsets[] = {
        {"the start", 0, 0},
        {"inside the first line", 5, 0},
        {"the start of a line", index.LineOffset(4), 4},
        {"the last byte of a line", index.LineOffset(5) - 1, 4},
        {"the end", index.EndOffset(), 9},
        {"past the end", index.EndOffset() + 100, 9},
    };
    for (const auto& r : offsets) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(index.LineAtOffset(r.offset), r.line);
    }
    struct TimeRow {
        const char* legend;
        std::int64_t ms;
        std::size_t from;
        std::size_t line;
    };
    const TimeRow times[] = {
        {"before the first time", ten - 5000, 0, 0},
        {"exactly an epoch", ten + 1000, 0, 3},
        {"between epochs: the next", ten + 2000, 0, 6},
        {"from inside the epoch asked for", ten + 1000, 4, 4},
        {"after the last", ten + 6000, 0, 9},
    };
    for (const auto& r : times) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(index.FirstLineAtTime(r.ms, r.from), r.line);
    }
    EXPECT_EQ(index.NextEpochStart(0), 3u);
    EXPECT_EQ(index.NextEpochStart(3), 6u);
    EXPECT_EQ(index.NextEpochStart(7), 9u);
}

TEST(ReplayIndex, Events) {
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        std::vector<std::pair<std::uint32_t, ReplayEventKind>> expected;
    };
    using K = ReplayEventKind;
    const Row rows[] = {
        {"no fix, first fix, lost, regained",
         {Gga("100000", 0), Gga("100001", 1), Rmc("100001", 'A'), Rmc("100002", 'V'),
          Gga("100003", 2)},
         {{1, K::FirstFix}, {3, K::FixLost}, {4, K::FixRegained}}},
        {"a fix from the start is a first fix, not a regained one",
         {Rmc("100000", 'A')},
         {{0, K::FirstFix}}},
        {"fix type changes, the first mode is none",
         {Gsa(1), Gsa(1), Gsa(2), Gsa(3), Gsa(3)},
         {{2, K::FixTypeChanged}, {3, K::FixTypeChanged}}},
        {"a gap of more than 5 s, not of 5 s",
         {fixtest::NmeaSentence("GPZDA,100000,23,03,1994,00,00"),
          fixtest::NmeaSentence("GPZDA,100005,23,03,1994,00,00"),
          fixtest::NmeaSentence("GPZDA,100010.01,23,03,1994,00,00")},
         {{2, K::Gap}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        std::string text;
        for (const auto& l : r.lines)
            text += l;
        const ReplayIndex index = IndexOf(text);
        std::vector<std::pair<std::uint32_t, ReplayEventKind>> got;
        for (const auto& e : index.Events())
            got.emplace_back(e.line, e.kind);
        EXPECT_EQ(got, r.expected);
    }
}

TEST(ReplayIndex, OffsetsPastFourGibibytes) {
    // Lines start past 4 GiB without the bytes being there: only the count of
    // bytes matters to the offsets.
    ReplayIndex index(1, (std::uint64_t{1} << 32) - 3);
    const std::string text = "ab\ncd\nef\n";
    index.Add(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    index.Finish();
    ASSERT_EQ(index.LineCount(), 3u);
    EXPECT_EQ(index.LineOffset(0), (std::uint64_t{1} << 32) - 3);
    EXPECT_EQ(index.LineOffset(1), std::uint64_t{1} << 32);
    EXPECT_EQ(index.LineOffset(2), (std::uint64_t{1} << 32) + 3);
    // 2^32 + 4 lies inside "ef\n", which starts at 2^32 + 3.
    EXPECT_EQ(index.LineAtOffset((std::uint64_t{1} << 32) + 4), 2u);
}

// Only regular files are indexed: a pipe, or a device that never ends, is not
// read at all (its bytes stay for the reader). A file is indexed from its start
// whatever the descriptor's position, which stays where it was.
TEST(ReplayIndex, IndexesRegularFilesOnly) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ASSERT_EQ(::write(pipeEnds[1], "a\n", 2), 2);
    int error = 0;
    // For a pipe, IndexReplayFile returns null and sets error to EINVAL.
    EXPECT_EQ(IndexReplayFile(pipeEnds[0], error), nullptr);
    EXPECT_EQ(error, EINVAL);
    char byte = 0;
    // The byte is still there to read, so indexing took nothing from the pipe.
    EXPECT_EQ(::read(pipeEnds[0], &byte, 1), 1) << "the pipe's bytes were taken";
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // /dev/zero is not a regular file, and reading it would never end.
    const int zero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(zero, 0);
    EXPECT_EQ(IndexReplayFile(zero, error), nullptr);
    ::close(zero);

    // The process id keeps the names of runs in parallel apart.
    const std::string path = ::testing::TempDir() + "replay_index_" + std::to_string(::getpid());
    const std::string text = Rmc("120000", 'A') + Gsv();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Position 5 lies inside the first sentence, yet the index below still finds both lines from
    // the file's start.
    ASSERT_EQ(::lseek(fd, 5, SEEK_SET), 5);
    const auto index = IndexReplayFile(fd, error);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->LineCount(), 2u);
    EXPECT_EQ(ReadReplayLines(fd, *index, 1, 2), Gsv());
    // The read left the descriptor's position where the lseek put it.
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 5);
    ::close(fd);
    ::unlink(path.c_str());
}
