// The alarms' log: its place from the environment, its lines, and its turn
// to events.log.1 at the limit, two files kept.
#include "EventLog.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(EventLog, PlaceFollowsXdgStateHome) {
    struct Row {
        const char* legend;
        const char* stateHome;
        const char* home;
        std::string expected;
    };
    const Row rows[] = {
        {"set", "/s", "/h", "/s/fixwatch/events.log"},
        {"unset", nullptr, "/h", "/h/.local/state/fixwatch/events.log"},
        {"empty", "", "/h", "/h/.local/state/fixwatch/events.log"},
        {"relative: ignored", "state", "/h", "/h/.local/state/fixwatch/events.log"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(EventLog::defaultPath(r.stateHome, r.home), r.expected);
    }
}

TEST(EventLog, TurnsAtTheLimitKeepingTwoFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/fixwatch/events.log";
    // Lines of 20 bytes, at most 40 bytes a file.
    EventLog log(path, 40);
    const std::string a = "T1  alarm one......\n"; // 20 bytes
    ASSERT_EQ(a.size(), 20u);
    EXPECT_TRUE(log.append("T1", "alarm one......"));
    EXPECT_TRUE(log.append("T2", "alarm two......"));
    EXPECT_EQ(Read(path), a + "T2  alarm two......\n");
    // The third would make 60 bytes: the file turns.
    EXPECT_TRUE(log.append("T3", "alarm three...."));
    EXPECT_EQ(Read(path), "T3  alarm three....\n");
    EXPECT_EQ(Read(path + ".1"), a + "T2  alarm two......\n");
    EXPECT_TRUE(log.append("T4", "alarm four....."));
    EXPECT_TRUE(log.append("T5", "alarm five....."));
    // The oldest file is dropped: two are kept.
    EXPECT_EQ(Read(path), "T5  alarm five.....\n");
    EXPECT_EQ(Read(path + ".1"), "T3  alarm three....\nT4  alarm four.....\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
}

TEST(EventLog, UnwritablePlaceIsNoError) {
    EventLog log("/proc/fixwatch-no-such/events.log");
    EXPECT_FALSE(log.append("T", "alarm"));
}

} // namespace
