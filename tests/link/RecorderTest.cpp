#include "LinkSession.h"

#include "FakeWindow.h"
#include "LineCollector.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fixscope;
using fixtest::FakeWindow;
using fixtest::LineCollector;
using fixtest::U16;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Utf16Le(std::string_view ascii) {
    std::string out;
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Each test process has its own folder: ctest runs the cases side by side.
fs::path ProcessFolder() {
    return fs::path(::testing::TempDir()) / ("recorder_test_" + std::to_string(::getpid()));
}

class RecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
        window.fields[IDC_RECORD_NAME] = u"test";
        window.fields[IDC_SIGNAL_OFFSET] = u"5";
        window.checks[IDC_LOG_FILE] = true;
    }
    void TearDown() override {
        session.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void Feed(std::u16string_view line) { session->DecodeLine(std::u16string(line).c_str()); }

    fs::path folder = ProcessFolder();
    FakeWindow window;
    LineCollector lines;
    std::unique_ptr<CLinkSession> session =
        std::make_unique<CLinkSession>(window, lines, LinkOptions{folder.string(), MonotonicTick});
};

TEST_F(RecorderTest, EveryDeliveredLineInUtf16WithByteOrderMark) {
    fs::path old = folder / "test_log.txt";
    std::ofstream(old) << "an older recording, replaced";
    session->MeasurementReset();
    session->HandleCommand(kMsgRecordOn);
    ASSERT_TRUE(session->RecordFileValid());
    // The user learns where the file is.
    EXPECT_EQ(window.LogText(), U16("Recording to " + old.string() + "\r\n"));
    EXPECT_FALSE(window.Enabled(IDC_RECORD_NAME));
    EXPECT_FALSE(window.Enabled(IDC_SIGNAL_OFFSET));
    EXPECT_EQ(session->SignalOffset(), 5);

    Feed(u"$GPTXT,first after reset\r\n"); // only starts the clock: recorded all the same
    Feed(std::u16string{u'$', 0xFFB0, u'\n'});
    // A line refused while another is decoded is recorded too.
    window.onAppend = [&] {
        window.onAppend = nullptr;
        Feed(u"refused\r\n");
    };
    Feed(u"$GPGSA,A,3\r\n");
    session->HandleCommand(kMsgRecordOff);
    EXPECT_TRUE(window.Enabled(IDC_RECORD_NAME));
    EXPECT_TRUE(window.Enabled(IDC_SIGNAL_OFFSET));
    Feed(u"after stop\r\n");

    const std::string expected = std::string("\xFF\xFE") + Utf16Le("$GPTXT,first after reset\r\n") +
                                 "$\0\xB0\xFF\n\0"s + Utf16Le("$GPGSA,A,3\r\n") +
                                 Utf16Le("refused\r\n");
    EXPECT_EQ(ReadAll(old), expected);
}

TEST_F(RecorderTest, EmptyNameGivesPlainSuffix) {
    window.fields[IDC_RECORD_NAME] = u"";
    session->HandleCommand(kMsgRecordOn);
    EXPECT_TRUE(fs::exists(folder / "_log.txt"));
}

TEST_F(RecorderTest, LinesWrittenBeforeTheEndOfTheSessionAreInTheFile) {
    session->HandleCommand(kMsgRecordOn);
    Feed(u"x\n");
    Feed(u"y\n");
    session.reset(); // the window closes while recording
    EXPECT_EQ(ReadAll(folder / "test_log.txt"), "\xFF\xFE"s + Utf16Le("x\ny\n"));
}

TEST_F(RecorderTest, FileThatCannotBeCreatedUnchecksAndSaysWhy) {
    struct Row {
        const char* legend;
        std::string folder;
    };
    const Row rows[] = {
        {"missing folder", (folder / "no" / "such").string()},
        {"path too long for the file system", "/" + std::string(5000, 'n')},
        {"a device with no room from the first byte", (folder / "full").string()},
    };
    fs::create_directories(folder / "full");
    fs::create_symlink("/dev/full", folder / "full" / "test_log.txt");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        CRecorder recorder(r.folder);
        window.checks[IDC_LOG_FILE] = true;
        window.log.clear();
        recorder.StartRecording(window);
        EXPECT_FALSE(recorder.RecordFileValid());
        EXPECT_FALSE(recorder.Recording());
        EXPECT_FALSE(window.checks[IDC_LOG_FILE]);
        EXPECT_TRUE(window.Enabled(IDC_RECORD_NAME));
        EXPECT_TRUE(window.Enabled(IDC_SIGNAL_OFFSET));
        EXPECT_NE(window.LogText().find(u"Recording not started"), std::u16string::npos);
    }
    EXPECT_NE(window.LogText().find(u"No space left on device"), std::u16string::npos);
}

// A file that stops growing (the disk is full; here the file-size limit of
// the process, which fails the write with EFBIG as a full disk fails it with
// ENOSPC) ends the recording visibly instead of dropping lines in silence.
TEST_F(RecorderTest, WriteErrorStopsTheRecordingAndSaysWhy) {
    const std::u16string line = u"$GPGGA,123519,4807.038,N*47\r\n";
    const std::size_t lineBytes = 2 * line.size();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    session->HandleCommand(kMsgRecordOn);
    ASSERT_TRUE(session->RecordFileValid());
    rlimit small = saved;
    small.rlim_cur = 2 + 2 * lineBytes + 10; // the mark, two lines and a piece of the third
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Feed(line);
    Feed(line);
    const bool validAfterTwo = session->RecordFileValid();
    Feed(line);
    const bool validAfterThree = session->RecordFileValid();
    const std::u16string logAfterThree = window.LogText();
    Feed(line); // nothing is written any more, and nothing fails
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(validAfterTwo);
    EXPECT_FALSE(validAfterThree);
    EXPECT_FALSE(session->RecordFileValid());
    EXPECT_FALSE(window.checks[IDC_LOG_FILE]);
    EXPECT_TRUE(window.Enabled(IDC_RECORD_NAME));
    EXPECT_TRUE(window.Enabled(IDC_SIGNAL_OFFSET));
    const std::u16string expected =
        U16("Recording stopped: " + (folder / "test_log.txt").string() + ": File too large\r\n");
    EXPECT_NE(logAfterThree.find(expected), std::u16string::npos)
        << std::string(logAfterThree.begin(), logAfterThree.end());
    const std::string file = ReadAll(folder / "test_log.txt");
    EXPECT_EQ(file.substr(0, 2 + 2 * lineBytes),
              "\xFF\xFE"s + Utf16Le(std::string(line.begin(), line.end())) +
                  Utf16Le(std::string(line.begin(), line.end())));
    // Stopping afterwards changes nothing: the recording is already over.
    session->HandleCommand(kMsgRecordOff);
    EXPECT_FALSE(window.checks[IDC_LOG_FILE]);
}

// kill -9 while recording: every line whose DecodeLine had returned is in the
// file, none is waiting in a buffer of the dead process.
TEST_F(RecorderTest, KilledProcessLeavesEveryHandedOverLineInTheFile) {
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(acks[0]);
        FakeWindow w;
        w.fields[IDC_RECORD_NAME] = u"killed";
        LineCollector c;
        CLinkSession s(w, c, LinkOptions{folder.string(), MonotonicTick});
        s.HandleCommand(kMsgRecordOn);
        if (!s.RecordFileValid()) ::_exit(1);
        for (unsigned i = 0;; ++i) {
            const std::u16string text = U16("$GPTXT,01,01,02,line " + std::to_string(i) + "\r\n");
            s.DecodeLine(text.c_str());
            const char ack = 'k';
            if (::write(acks[1], &ack, 1) != 1) ::_exit(1);
        }
    }
    ::close(acks[1]);
    // Let it run well past the first few buffers' worth of lines.
    std::size_t handedOver = 0;
    char chunk[256];
    while (handedOver < 2000) {
        const ssize_t n = ::read(acks[0], chunk, sizeof chunk);
        if (n <= 0) break;
        handedOver += static_cast<std::size_t>(n);
    }
    ::kill(child, SIGKILL);
    for (ssize_t n; (n = ::read(acks[0], chunk, sizeof chunk)) > 0;)
        handedOver += static_cast<std::size_t>(n);
    ::close(acks[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the recording child ended by itself";
    ASSERT_GE(handedOver, 2000u);

    std::string expected = "\xFF\xFE";
    for (std::size_t i = 0; i < handedOver; ++i)
        expected += Utf16Le("$GPTXT,01,01,02,line " + std::to_string(i) + "\r\n");
    const std::string file = ReadAll(folder / "killed_log.txt");
    ASSERT_GE(file.size(), expected.size());
    EXPECT_EQ(file.substr(0, expected.size()), expected);
}

} // namespace
