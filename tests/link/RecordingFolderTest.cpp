#include "RecordingFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fixscope;
namespace fs = std::filesystem;

namespace {

TEST(RecordingFolderTest, ProgramFolderUnlessTheUserMayNotWriteThere) {
    struct Row {
        const char* legend;
        int programFolderError;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Row rows[] = {
        {"writable program folder", 0, "/data", "/home/u", "/opt/fs/bin"},
        {"installed: root's folder", EACCES, "/data", "/home/u", "/data/fixscope"},
        {"read-only medium", EROFS, nullptr, "/home/u", "/home/u/.local/share/fixscope"},
        {"operation not permitted", EPERM, "", "/home/u", "/home/u/.local/share/fixscope"},
        {"relative XDG_DATA_HOME is ignored", EACCES, "data", "/home/u",
         "/home/u/.local/share/fixscope"},
        {"trailing slashes are dropped", EACCES, "/data//", "/home/u", "/data/fixscope"},
        {"nowhere to go", EACCES, nullptr, nullptr, ""},
        // A folder that is not there is not a question of rights: the start
        // fails with that reason rather than writing somewhere unexpected.
        {"missing program folder", ENOENT, "/data", "/home/u", "/opt/fs/bin"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(PickRecordingFolder("/opt/fs/bin", r.programFolderError, r.xdgDataHome, r.home),
                  r.expected);
    }
}

TEST(RecordingFolderTest, ProgramFolderComesFromTheLauncherWhenItSaysSo) {
    ::setenv(kProgramFolderVariable, "/usr/local/bin", 1);
    EXPECT_EQ(ProgramFolder(), "/usr/local/bin");
    ::unsetenv(kProgramFolderVariable);
    const std::string own = ProgramFolder();
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(fs::exists(fs::path(own) / fs::read_symlink("/proc/self/exe").filename()));
}

TEST(RecordingFolderTest, WritableProgramFolderIsUsedAsItIs) {
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("recording_folder_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    std::string reason;
    EXPECT_EQ(RecordingFolder(folder.string(), reason), folder.string());
    EXPECT_FALSE(fs::exists(folder / "data")) << "the data folder is made only when it is needed";
    EXPECT_EQ(RecordingFolder("", reason), "");
    EXPECT_EQ(reason, "the program's folder is unknown");
    ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(folder);
}

} // namespace
