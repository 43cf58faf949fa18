#include "HeadlessDecode.h"

#include "FakeWindow.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using fixscope::RunHeadlessDecode;

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

std::string Slurp(std::FILE* f) {
    std::rewind(f);
    std::string s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

Outcome Decode(const std::string& path,
               std::optional<fixscope::PositionFormat> format = std::nullopt) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunHeadlessDecode(path.c_str(), out, err, format);
    return {status, Slurp(out), Slurp(err)};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> v;
    std::size_t start = 0, nl;
    while ((nl = text.find('\n', start)) != std::string::npos) {
        v.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return v;
}

std::string Corpus(const char* name) {
    return std::string(FIX_CORPUS_DIR) + "/" + name;
}

class HeadlessDecodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST_F(HeadlessDecodeTest, MissingOrUnreadableFileFailsWithAMessage) {
    for (const std::string& path :
         {std::string("/nonexistent/capture.pgl"), ::testing::TempDir()}) {
        SCOPED_TRACE(path);
        const Outcome r = Decode(path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
    }
}

// A read that fails is no end of the capture: the file and the reason are
// named, and the status is 1 (the decode used to end quietly with status 0).
TEST_F(HeadlessDecodeTest, ReadErrorFailsWithTheFileAndTheReason) {
    // Offset 0 of a process's memory is never mapped: its first read fails with EIO.
    const Outcome r = Decode("/proc/self/mem");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              std::string("fixscope: cannot read /proc/self/mem: ") + std::strerror(EIO) + "\n");
}

// NUL bytes in a line (receivers pad with them) neither cut it nor take its
// line end: the sentence after them is decoded, and the line after it is a
// line of its own.
TEST_F(HeadlessDecodeTest, SentenceAfterNulBytesIsDecoded) {
    const std::string path = ::testing::TempDir() + "headless-nul.pgl";
    constexpr char kCapture[] =
        "$GPTXT,clock\r\n"
        "\0\0\0\0$GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,003.1,W*78\r\n"
        "$GPGSV,1,1,01,05,45,045,33*4D\r\n";
    std::ofstream(path, std::ios::binary).write(kCapture, sizeof kCapture - 1);
    const Outcome r = Decode(path);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("\"colour\":\"black\",\"date\":\"2011/03/23\",\"time\":\"12:35:19\""),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("{\"prn\":\"05\",\"used\":false,\"snr\":33,\"x\":99,\"y\":54}"),
              std::string::npos)
        << lines[2];
}

TEST_F(HeadlessDecodeTest, OneObjectPerLineAfterItWasHandled) {
    const std::string path = ::testing::TempDir() + "headless.pgl";
    std::ofstream(path, std::ios::binary)
        << "$GPTXT,clock\r\n"
           "$GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,003.1,W*78\r\n"
           "$PSRF151,WAAS Enable\r\n"
           "$GPGSV,1,1,01,05,45,045,33*4D\r\n"
           "Version:GSW3 \"q\"*00\r\n";
    const Outcome r = Decode(path);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("{\"n\":1,\"colour\":\"red\",\"date\":\"\",", 0), 0u) << lines[0];
    EXPECT_EQ(
        lines[1].rfind(
            "{\"n\":2,\"colour\":\"black\",\"date\":\"2011/03/23\",\"time\":\"12:35:19\","
            "\"course\":\"084.4\",\"speed\":\"41 Km/hr\",\"fix\":\"\",\"hdop\":\"\",\"pdop\":\"\","
            "\"latH\":\"N\",\"lat\":\"48`07.0381'\",\"lonH\":\"E\",\"lon\":\"011`31.0000'\","
            "\"stale\":false,\"satsInView\":0,\"sats\":[{\"prn\":\"\",\"used\":false,\"snr\":0,"
            "\"x\":0,\"y\":0},",
            0),
        0u)
        << lines[1];
    EXPECT_NE(lines[1].find("\"waas\":false"), std::string::npos);
    EXPECT_NE(lines[2].find("\"waas\":true"), std::string::npos);
    EXPECT_NE(lines[3].find("{\"prn\":\"05\",\"used\":false,\"snr\":33,\"x\":99,\"y\":54}"),
              std::string::npos)
        << lines[3];
    EXPECT_NE(lines[4].find("\"sirfVersion\":\"GSW3 \\\"q\\\"\",\"fwVersion\":\"\"}"),
              std::string::npos)
        << lines[4];
}

// --position-format F: every object gets "position" after "lon", the text in
// F to the receiver's own step (five decimals of a minute: about 2 cm; two:
// about 20 m), and nothing else changes. The expected texts are GeoConvert's
// (-g, -d, -u, -m with -p 2 and -p 0; MGRS cut, not rounded, as it does) with
// our separators; the locators worked out from the grid.
TEST_F(HeadlessDecodeTest, PositionFormatAddsThePositionToEveryObject) {
    const std::string path = ::testing::TempDir() + "position.pgl";
    std::ofstream(path, std::ios::binary)
        << "$GPTXT,clock\r\n"
           "$GPRMC,123519.000,A,4807.03810,N,01131.00000,E,022.4,084.4,230311,003.1,W*78\r\n"
           "$GPRMC,123520.000,A,3351.12,S,15112.50,W,022.4,084.4,230311,003.1,W*7A\r\n";
    using fixscope::PositionFormat;
    const struct {
        PositionFormat format;
        const char *fiveDecimals, *twoDecimals;
    } rows[] = {
        {PositionFormat::Ddm, "48\u00B007.03810'N 011\u00B031.00000'E",
         "33\u00B051.12'S 151\u00B012.50'W"},
        {PositionFormat::Dd, "48.1173017, 11.5166667", "-33.8520, -151.2083"},
        {PositionFormat::Dms, "48\u00B007'02.2860\"N 011\u00B031'00.0000\"E",
         "33\u00B051'07.2\"S 151\u00B012'30.0\"W"},
        {PositionFormat::Utm, "32n 687299.57 5332401.43", "05s 665753 6252810"},
        {PositionFormat::Mgrs, "32U PU 8729956 3240143", "05H PC 65753 52809"},
        {PositionFormat::Maidenhead, "JN58sc", "BF46jd"},
    };
    const Outcome plain = Decode(path);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto plainLines = Lines(plain.out);
    ASSERT_EQ(plainLines.size(), 3u);
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(fixscope::PositionFormatName(r.format)));
        const Outcome o = Decode(path, r.format);
        ASSERT_EQ(o.status, 0) << o.err;
        const auto lines = Lines(o.out);
        ASSERT_EQ(lines.size(), plainLines.size());
        const std::string expected[] = {"", r.fiveDecimals, r.twoDecimals};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The same object with ,"position":"..." after "lon".
            std::string json;
            for (const char c : expected[i]) {
                if (c == '"') json += '\\';
                json += c;
            }
            std::string with = plainLines[i];
            const std::size_t at = with.find(",\"stale\":");
            ASSERT_NE(at, std::string::npos);
            with.insert(at, ",\"position\":\"" + json + "\"");
            EXPECT_EQ(lines[i], with);
        }
    }
}

TEST_F(HeadlessDecodeTest, StaleFromTheFirstLineUntilTheNextFix) {
    const std::string path = ::testing::TempDir() + "headless-stale.pgl";
    std::ofstream(path, std::ios::binary)
        << fixtest::Summed("$GPTXT,clock\r\n"
                           "$GPRMC,010203,A,4807.0381,N,01131.0000,E,1.0,10.0,010100,,*hh\r\n"
                           "$GPGGA,010204,,,,,0,00,,,M,,M,,*hh\r\n"
                           "$GPRMC,010205,V,4807.0381,N,01131.0000,E,,,010100,,*hh\r\n"
                           "$GPGGA,010206,4807.0381,N,01131.0000,E,1,05,1.1,5.0,M,,M,,*hh\r\n");
    const Outcome r = Decode(path);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u);
    const bool expected[] = {false, false, true, true, false};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_NE(lines[i].find(expected[i] ? "\"stale\":true" : "\"stale\":false"),
                  std::string::npos);
    }
}

TEST_F(HeadlessDecodeTest, SirfCaptureGivesPlausibleFixes) {
    const std::string path = Corpus("bu353s4.pgl");
    ASSERT_TRUE(std::ifstream(path)) << "no capture at " << path;
    const Outcome r = Decode(path);
    ASSERT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 90u);
    const std::string& last = lines.back();
    EXPECT_EQ(last.rfind("{\"n\":90,", 0), 0u);
    EXPECT_NE(last.find("\"fix\":\"3D\""), std::string::npos) << last;
    EXPECT_EQ(last.find("\"date\":\"\""), std::string::npos) << last;
    EXPECT_EQ(last.find("\"lat\":\"\""), std::string::npos) << last;
}

// Every capture replays to its end without a fault (the sanitizer build
// checks the memory side): the objects are numbered 1, 2, 3 ... and there are
// as many as the capture's reviewed golden file holds.
TEST_F(HeadlessDecodeTest, EveryCaptureReplaysToItsEnd) {
    std::vector<std::string> stems;
    for (const std::string sub : {"", "robustness/"}) {
        DIR* d = opendir(Corpus(sub.c_str()).c_str());
        if (d == nullptr) continue;
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".pgl")
                stems.push_back(sub + name.substr(0, name.size() - 4));
        }
        closedir(d);
    }
    ASSERT_FALSE(stems.empty()) << "no captures in " << FIX_CORPUS_DIR;
    for (const auto& stem : stems) {
        SCOPED_TRACE(stem);
        std::ifstream golden(std::string(FIX_GOLDEN_DIR) + "/fixscope/" + stem + ".jsonl");
        ASSERT_TRUE(golden) << "no golden file";
        const std::string reviewed{std::istreambuf_iterator<char>(golden), {}};
        const Outcome r = Decode(Corpus((stem + ".pgl").c_str()));
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = Lines(r.out);
        EXPECT_EQ(lines.size(), Lines(reviewed).size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string n = "{\"n\":" + std::to_string(i + 1) + ",";
            if (lines[i].rfind(n, 0) != 0) {
                ADD_FAILURE() << "object " << i + 1 << " is numbered wrongly: " << lines[i];
                break;
            }
        }
    }
}

// A FIFO or a pipe is read through one descriptor to its end, however fast the
// writer is: a second open of a FIFO after the writer has gone would wait for
// ever, and the writer of a pipe whose first reader closed loses its output.
TEST_F(HeadlessDecodeTest, FifoAndStandardInputAreDecodedCompletely) {
    constexpr int kLines = 400;
    std::string bytes;
    for (int i = 0; i < kLines; ++i)
        bytes += "$GPGSV,1,1,01,05,45,045,33*00\r\n";
    const std::string fifo = ::testing::TempDir() + "headless-decode.fifo";
    struct Row {
        const char* legend;
        bool standardInput;
    };
    for (const Row row :
         {Row{"FIFO given by name", false}, Row{"pipe as standard input, \"-\"", true}}) {
        // Several runs: the writer racing the reader is what used to lose lines.
        for (int run = 0; run < 5; ++run) {
            SCOPED_TRACE(std::string(row.legend) + ", run " + std::to_string(run));
            int writeEnd = -1;
            int savedStdin = -1;
            if (row.standardInput) {
                int fds[2];
                ASSERT_EQ(::pipe(fds), 0);
                savedStdin = ::dup(STDIN_FILENO);
                ASSERT_EQ(::dup2(fds[0], STDIN_FILENO), STDIN_FILENO);
                ::close(fds[0]);
                writeEnd = fds[1];
            } else {
                ::unlink(fifo.c_str());
                ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            }
            std::thread writer([&] {
                const int fd = row.standardInput ? writeEnd : ::open(fifo.c_str(), O_WRONLY);
                if (fd < 0) return;
                std::size_t done = 0;
                while (done < bytes.size()) {
                    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
                    if (n <= 0) break;
                    done += static_cast<std::size_t>(n);
                }
                ::close(fd);
            });
            const Outcome r = Decode(row.standardInput ? "-" : fifo);
            writer.join();
            if (row.standardInput) {
                ::dup2(savedStdin, STDIN_FILENO);
                ::close(savedStdin);
            }
            ASSERT_EQ(r.status, 0) << r.err;
            const auto lines = Lines(r.out);
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines));
            EXPECT_EQ(lines.back().rfind("{\"n\":" + std::to_string(kLines) + ",", 0), 0u);
        }
    }
    ::unlink(fifo.c_str());
}

// Output that could not be written is a failure with a message, not a
// decode that printed nothing.
TEST_F(HeadlessDecodeTest, LostOutputExitsNonZeroWithAMessage) {
    const std::string path = ::testing::TempDir() + "headless-output.pgl";
    std::ofstream(path, std::ios::binary) << "$GPGSV,1,1,01,05,45,045,33*00\r\n";
    struct Row {
        const char* legend;
        const char* file;
        const char* mode;
    };
    for (const Row row : {Row{"full device", "/dev/full", "w"},
                          Row{"stream open for reading only", "/dev/null", "r"}}) {
        SCOPED_TRACE(row.legend);
        std::FILE* out = std::fopen(row.file, row.mode);
        ASSERT_NE(out, nullptr);
        std::FILE* err = std::tmpfile();
        const int status = RunHeadlessDecode(path.c_str(), out, err);
        std::fclose(out);
        const std::string message = Slurp(err);
        EXPECT_EQ(status, 1);
        EXPECT_NE(message.find("cannot write the decoded output"), std::string::npos) << message;
    }
}

} // namespace
