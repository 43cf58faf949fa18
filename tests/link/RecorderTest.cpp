#include "LinkSession.h"

#include "FakeWindow.h"
#include "LineCollector.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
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
        window.fields[kRecordNameField] = u"test";
        window.fields[kOffsetField] = u"5";
        window.checks[kLogFileBox] = true;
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
    std::unique_ptr<CLinkSession> session = std::make_unique<CLinkSession>(
        window, lines, LinkOptions{folder.string(), MonotonicTick});
};

TEST_F(RecorderTest, EveryDeliveredLineInUtf16WithByteOrderMark) {
    fs::path old = folder / "test_log.txt";
    std::ofstream(old) << "an older recording, replaced";
    session->MeasurementReset();
    session->HandleCommand(kMsgRecordOn);
    ASSERT_TRUE(session->RecordFileValid());
    EXPECT_FALSE(window.Enabled(kRecordNameField));
    EXPECT_FALSE(window.Enabled(kOffsetField));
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
    EXPECT_TRUE(window.Enabled(kRecordNameField));
    EXPECT_TRUE(window.Enabled(kOffsetField));
    Feed(u"after stop\r\n");

    const std::string expected = std::string("\xFF\xFE") + Utf16Le("$GPTXT,first after reset\r\n") + "$\0\xB0\xFF\n\0"s +
                                 Utf16Le("$GPGSA,A,3\r\n") + Utf16Le("refused\r\n");
    EXPECT_EQ(ReadAll(old), expected);
}

TEST_F(RecorderTest, EmptyNameGivesPlainSuffix) {
    window.fields[kRecordNameField] = u"";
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
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        CRecorder recorder(r.folder);
        window.checks[kLogFileBox] = true;
        window.log.clear();
        recorder.StartRecording(window);
        EXPECT_FALSE(recorder.RecordFileValid());
        EXPECT_FALSE(recorder.Recording());
        EXPECT_FALSE(window.checks[kLogFileBox]);
        EXPECT_TRUE(window.Enabled(kRecordNameField));
        EXPECT_TRUE(window.Enabled(kOffsetField));
        EXPECT_NE(window.LogText().find(u"Recording not started"), std::u16string::npos);
    }
}

} // namespace
