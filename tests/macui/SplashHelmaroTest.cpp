// The splash drawer's offers: finding and starting Helmaro (installed, or on a
// removable volume), its web page, and the removable volumes themselves, read
// from a mount table and a sysfs tree made for the test.
#include "AppTestSupport.h"
#include "HelmaroLocator.h"
#include "MacUiTestSupport.h"
#include "QStringPrinter.h"
#include "RemovableVolumes.h"
#include "SplashController.h"
#include "VolumeProgram.h"

#include "Alert.h"
#include "RecordingAlertDisplay.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kInstalled = QStringLiteral("/opt/Helmaro/Helmaro");

TEST(HelmaroLocatorTest, FirstExecutableCandidateWins) {
    const struct {
        const char* legend;
        QStringList executables;
        std::optional<QStringList> volumes;
        std::optional<QString> expected;
    } table[] = {
        {"installed only", {kInstalled}, QStringList{}, kInstalled},
        {"installed beats a volume",
         {kInstalled, "/media/a/Linux/Helmaro/Helmaro"},
         QStringList{"/media/a"},
         kInstalled},
        {"only on a volume",
         {"/media/b/Linux/Helmaro/Helmaro"},
         QStringList{"/media/a", "/media/b"},
         QString("/media/b/Linux/Helmaro/Helmaro")},
        {"on two volumes: the first mounted",
         {"/media/a/Linux/Helmaro/Helmaro", "/media/b/Linux/Helmaro/Helmaro"},
         QStringList{"/media/b", "/media/a"},
         QString("/media/b/Linux/Helmaro/Helmaro")},
        {"trailing separator of a volume",
         {"/media/c/Linux/Helmaro/Helmaro"},
         QStringList{"/media/c/"},
         QString("/media/c/Linux/Helmaro/Helmaro")},
        {"volume at the root",
         {"/Linux/Helmaro/Helmaro"},
         QStringList{"/"},
         QString("/Linux/Helmaro/Helmaro")},
        {"nowhere", {}, QStringList{"/media/a"}, std::nullopt},
        {"no volume list", {"/media/a/Linux/Helmaro/Helmaro"}, std::nullopt, std::nullopt},
    };
    for (const auto& row : table) {
        FakeWorkspace workspace;
        for (const QString& path : row.executables)
            workspace.executables.insert(path);
        workspace.volumes = row.volumes;
        EXPECT_EQ(HelmaroLocator::find(workspace), row.expected) << row.legend;
    }
}

TEST(HelmaroLocatorTest, InstalledCopyIsFoundWithoutLookingAtVolumes) {
    FakeWorkspace workspace;
    workspace.executables.insert(kInstalled);
    EXPECT_EQ(HelmaroLocator::find(workspace), kInstalled);
    EXPECT_EQ(workspace.volumeQueries, 0);
}

class SplashControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { testApp(); }

    FakeWorkspace workspace_;
    int terminations_ = 0;
};

// A program on a removable volume starts only after a question that names it
// and its path, with No as the default; the installed one starts at once.
TEST_F(SplashControllerTest, HelmaroStartsTheFoundProgramAndQuits) {
    const QString onStick = QStringLiteral("/media/stick/Linux/Helmaro/Helmaro");
    struct Row {
        const char* legend;
        QString program;
        bool answer;
        bool asked;
        bool started;
    };
    const Row rows[] = {
        {"on a volume, Yes", onStick, true, true, true},
        {"on a volume, No (or Escape)", onStick, false, true, false},
        {"installed: no question", kInstalled, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        RecordingAlertDisplay display;
        display.answer = row.answer;
        AlertDisplay* previous = Alert::setDisplay(&display);
        Alert::setLanguage(QStringLiteral("en"));
        FakeWorkspace workspace;
        workspace.executables.insert(row.program);
        workspace.volumes = QStringList{QStringLiteral("/media/stick")};
        int terminations = 0;
        SplashController splash(workspace);
        splash.setTerminator([&] { ++terminations; });
        splash.onHelmaro();
        Alert::setDisplay(previous);
        Alert::setLanguage(QString());

        EXPECT_EQ(workspace.launched, row.started ? QStringList{row.program} : QStringList{});
        EXPECT_EQ(terminations, row.started ? 1 : 0);
        ASSERT_EQ(display.shown.size(), row.asked ? 1u : 0u);
        if (!row.asked) continue;
        const RecordingAlertDisplay::Shown& question = display.shown[0];
        EXPECT_EQ(question.kind, QStringLiteral("confirm"));
        EXPECT_TRUE(question.message.contains(QStringLiteral("“Helmaro”")))
            << question.message.toStdString();
        EXPECT_EQ(question.informative, onStick);
        // The refusing button is the second, the one the display makes the default.
        EXPECT_EQ(question.buttons, (QStringList{"Yes", "No"}));
    }
}

TEST_F(SplashControllerTest, NothingFoundDoesNothing) {
    workspace_.volumes = QStringList{QStringLiteral("/media/stick")};
    SplashController splash(workspace_);
    splash.setTerminator([this] { ++terminations_; });
    splash.onHelmaro();
    EXPECT_TRUE(workspace_.launched.isEmpty());
    EXPECT_EQ(terminations_, 0);
    EXPECT_EQ(workspace_.tested, (QStringList{kInstalled, "/media/stick/Linux/Helmaro/Helmaro"}));
}

TEST_F(SplashControllerTest, ProgramThatCannotStartLeavesFixwatchRunning) {
    workspace_.executables.insert(kInstalled);
    workspace_.launchSucceeds = false;
    SplashController splash(workspace_);
    splash.setTerminator([this] { ++terminations_; });
    splash.onHelmaro();
    EXPECT_EQ(workspace_.launched, QStringList{kInstalled});
    EXPECT_EQ(terminations_, 0);
}

TEST_F(SplashControllerTest, LearnMoreOpensTheWebPage) {
    SplashController splash(workspace_);
    splash.onLearnMore();
    ASSERT_EQ(workspace_.opened.size(), 1);
    EXPECT_EQ(workspace_.opened[0], QUrl(QString::fromLatin1(SplashController::kWebPage)));
    EXPECT_EQ(workspace_.opened[0].scheme(), QStringLiteral("https"));
}

TEST_F(SplashControllerTest, AwakeShowsThePictureAndOpensTheDrawer) {
    QWidget window;
    Drawer::setSlideDuration(0);
    auto* panel = new QWidget;
    auto* image = new QLabel(panel);
    panel->hide();
    Drawer drawer(&window, Drawer::Edge::Left);
    drawer.setContent(panel);
    window.show();
    SplashController splash(workspace_);
    splash.setOutlets(panel, image);
    splash.awakeFromNib();
    ASSERT_FALSE(image->pixmap().isNull()) << "splash picture missing from the resources";
    EXPECT_GE(image->pixmap().width(), 100);
    EXPECT_TRUE(drawer.isOpen());
    EXPECT_TRUE(drawer.isVisible());
}

} // namespace

// Lets a failed comparison show the mounts as text.
void PrintTo(const RemovableVolumes::Mount& mount, std::ostream* os) {
    *os << mount.device.toStdString() << " on " << mount.mountPoint.toStdString();
}

namespace {

// A tree that looks like /dev, /sys/class/block and /proc/self/mounts.
class RemovableVolumesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        QDir r(root_.path());
        ASSERT_TRUE(r.mkpath("dev") && r.mkpath("sys/class/block") && r.mkpath("sys/devices"));
        disk("sda", false, {"sda1", "sda2"});
        disk("sdb", true, {"sdb1"});
        disk("sr0", true, {});
        disk("sdc", true, {"sdc1"});
    }

    void write(const QString& path, const QByteArray& bytes) {
        QFile file(root_.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    // A disk with its removable flag and its partitions, linked from the block
    // class folder as the kernel links them, with a device node for each.
    void disk(const QString& name, bool removable, const QStringList& partitions) {
        QDir(root_.path()).mkpath("sys/devices/" + name);
        write("sys/devices/" + name + "/removable", removable ? "1\n" : "0\n");
        QFile::link("../../devices/" + name, root_.filePath("sys/class/block/" + name));
        write("dev/" + name, "");
        for (const QString& part : partitions) {
            QDir(root_.path()).mkpath("sys/devices/" + name + "/" + part);
            write("sys/devices/" + name + "/" + part + "/partition", "1\n");
            QFile::link("../../devices/" + name + "/" + part,
                        root_.filePath("sys/class/block/" + part));
            write("dev/" + part, "");
        }
    }
    QString dev(const QString& name) const { return root_.filePath("dev/" + name); }
    QString sys() const { return root_.filePath("sys/class/block"); }

    QTemporaryDir root_;
};

TEST_F(RemovableVolumesTest, MountTableFieldsAreUnescaped) {
    const QByteArray table = "proc /proc proc rw 0 0\n"
                             "/dev/sdb1 /media/anna/USB\\040STICK vfat rw 0 0\n"
                             "/dev/sdc1 /media/tab\\011and\\134slash ext4 rw 0 0\n"
                             "\n"
                             "broken\n";
    const std::vector<RemovableVolumes::Mount> expected = {{"proc", "/proc"},
                                                           {"/dev/sdb1", "/media/anna/USB STICK"},
                                                           {"/dev/sdc1", "/media/tab\tand\\slash"}};
    EXPECT_EQ(RemovableVolumes::parseMountTable(table), expected);
}

TEST_F(RemovableVolumesTest, RemovableFlagOfDiskOrItsPartition) {
    QFile::link(dev("sdb1"), root_.filePath("dev/by-label-STICK"));
    const struct {
        const char* legend;
        QString device;
        bool removable;
    } table[] = {
        {"fixed disk's partition", dev("sda1"), false},
        {"removable disk's partition", dev("sdb1"), true},
        {"removable whole disk", dev("sr0"), true},
        {"symlink to a removable partition", root_.filePath("dev/by-label-STICK"), true},
        {"not a block device", "tmpfs", false},
        {"device node missing", dev("sdz1"), false},
    };
    for (const auto& row : table)
        EXPECT_EQ(RemovableVolumes::isRemovable(row.device, sys()), row.removable) << row.legend;
}

TEST_F(RemovableVolumesTest, MountPointsInMountOrder) {
    const QByteArray table = dev("sda1").toUtf8() + " / ext4 rw 0 0\n" + dev("sdc1").toUtf8() +
                             " /media/second ext4 rw 0 0\n" + "tmpfs /tmp tmpfs rw 0 0\n" +
                             dev("sdb1").toUtf8() + " /media/first vfat rw 0 0\n" +
                             dev("sr0").toUtf8() + " /media/cdrom iso9660 ro 0 0\n";
    write("mounts", table);
    EXPECT_EQ(RemovableVolumes::mountPoints(root_.filePath("mounts"), sys()),
              (QStringList{"/media/second", "/media/first", "/media/cdrom"}));
    EXPECT_EQ(RemovableVolumes::mountPoints(root_.filePath("no-such-table"), sys()), std::nullopt);
}

TEST(SystemWorkspaceTest, ExecutableTestAndDetachedLaunch) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath("Helmaro");
    const QString marker = dir.filePath("started-in");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        const QByteArray at = QFile::encodeName(marker);
        script.write("#!/bin/sh\npwd > '" + at + ".tmp' && mv '" + at + ".tmp' '" + at + "'\n");
    }
    const QString plain = dir.filePath("notes.txt");
    QFile(program).copy(plain);
    SystemWorkspace workspace;
    EXPECT_FALSE(workspace.isExecutableFileAtPath(program)) << "no execute permission yet";
    ASSERT_TRUE(
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_TRUE(workspace.isExecutableFileAtPath(program));
    EXPECT_FALSE(workspace.isExecutableFileAtPath(plain));
    EXPECT_FALSE(workspace.isExecutableFileAtPath(dir.path())) << "a folder is no program";
    EXPECT_FALSE(workspace.isExecutableFileAtPath(dir.filePath("missing")));

    ASSERT_TRUE(workspace.launchApplication(program));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(marker); }));
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromLocal8Bit(started.readAll().trimmed())).canonicalPath(),
              QDir::home().canonicalPath())
        << "started in the home folder, not on the volume it came from";
}

// Which files on a volume may be started: only a regular executable file that
// really lies on the volume, which is not mounted noexec. The volume is a
// temporary folder with a mount table written for it.
TEST(VolumeProgramTest, OnlyARegularExecutableFileOnTheVolumeItself) {
    QTemporaryDir outside;
    QTemporaryDir volumeDir;
    ASSERT_TRUE(outside.isValid() && volumeDir.isValid());
    const QString volume = volumeDir.path();
    const auto executable = [](const QString& path) {
        QFile file(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly))
            return false;
        file.write("#!/bin/sh\n");
        return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const QString program = HelmaroLocator::onVolume(volume);
    const QByteArray plainMount =
        "/dev/sdz1 " + QFile::encodeName(volume) + " vfat rw,nosuid 0 0\n";
    const QByteArray noexecMount =
        "/dev/sdz1 " + QFile::encodeName(volume) + " vfat rw,nosuid,nodev,noexec 0 0\n";
    struct Row {
        const char* legend;
        std::function<bool()> make; // lays out Linux/Helmaro/Helmaro on the volume
        QByteArray table;
        bool launchable;
    };
    const Row rows[] = {
        {"plain executable", [&] { return executable(program); }, plainMount, true},
        {"same file, volume mounted noexec", [&] { return executable(program); }, noexecMount,
         false},
        {"a later noexec mount over the same place hides the first",
         [&] { return executable(program); }, plainMount + noexecMount, false},
        {"link to a program outside the volume",
         [&] {
             return executable(outside.filePath("make")) &&
                    QDir().mkpath(volume + "/Linux/Helmaro") &&
                    QFile::link(outside.filePath("make"), program);
         },
         plainMount, false},
        {"link to a program inside the volume",
         [&] {
             return executable(volume + "/bin/real") && QDir().mkpath(volume + "/Linux/Helmaro") &&
                    QFile::link(volume + "/bin/real", program);
         },
         plainMount, false},
        {"folder on the way links out of the volume",
         [&] {
             return executable(outside.filePath("Helmaro/Helmaro")) &&
                    QFile::link(outside.path(), volume + "/Linux");
         },
         plainMount, false},
        {"not executable",
         [&] {
             return executable(program) &&
                    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner);
         },
         plainMount, false},
        {"a folder in its place", [&] { return QDir().mkpath(program); }, plainMount, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        QDir(volume).removeRecursively();
        QDir(outside.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(volume) && QDir().mkpath(outside.path()));
        ASSERT_TRUE(row.make());
        // As root every x bit lets access() pass; without any the check must fail.
        EXPECT_EQ(VolumeProgram::isLaunchable(program, volume, row.table), row.launchable);
    }
}

} // namespace
