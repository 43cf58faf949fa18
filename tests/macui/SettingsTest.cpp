// Stored settings and the settings controller's start-up and quit flows, each
// against a preferences file in a temporary $XDG_CONFIG_HOME.
#include "Settings.h"
#include "FakePortList.h"
#include "GPSSettingsController.h"
#include "MacUiTestSupport.h"
#include "PreferencesStore.h"
#include "QStringPrinter.h"
#include "RecordingAlertDisplay.h"
#include "SettingsDrawer.h"

#include "Alert.h"
#include "MessageTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace {

const QString kUsb0 = QStringLiteral("/dev/ttyUSB0");
const QString kUsb1 = QStringLiteral("/dev/ttyUSB1");

QStringList items(const QComboBox* box) {
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result << box->itemText(i);
    return result;
}

// The locale variables that choose the speed unit, set for one test and put
// back as they were.
class ScopedLocaleEnvironment {
  public:
    ScopedLocaleEnvironment() {
        for (const char* name : kNames)
            saved_.push_back(qgetenv(name));
        set("", "", "");
    }
    ~ScopedLocaleEnvironment() {
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            restore(kNames[i], saved_[i]);
    }
    ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
    ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;

    void set(const char* measurement, const char* all, const char* lang) {
        const char* values[] = {measurement, all, lang};
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            restore(kNames[i], values[i]);
    }

  private:
    static void restore(const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    static constexpr const char* kNames[] = {"LC_MEASUREMENT", "LC_ALL", "LANG"};
    std::vector<QByteArray> saved_;
};

class SettingsFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testApp();
        ASSERT_TRUE(dir_.isValid());
        Settings::reload();
        previous_ = Alert::setDisplay(&display_);
        Alert::setLanguage(QStringLiteral("en"));
    }
    void TearDown() override {
        Alert::setDisplay(previous_);
        Alert::setLanguage(QString());
        Settings::reload();
    }

    QString prefsPath() const { return dir_.path() + QStringLiteral("/fixwatch/preferences.json"); }

    void writePrefs(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/fixwatch")));
        QFile file(prefsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QJsonObject readPrefs() const {
        return QJsonDocument::fromJson(readFile(prefsPath())).object();
    }

    // A fresh start of the program: the settings read anew, a drawer and its
    // controller over the given ports.
    GPSSettingsController& start(const QStringList& ports) {
        Settings::reload();
        drawer_ = std::make_unique<SettingsDrawer>();
        controller_ = std::make_unique<GPSSettingsController>(drawer_.get(), fakePorts(ports));
        controller_->setTerminator([this] {
            display_.shown.push_back({QStringLiteral("quit"), {}, {}, {}, {}});
        });
        controller_->awakeFromNib();
        return *controller_;
    }
    // Quitting: what the application controller does.
    void quit() {
        controller_->saveSettings();
        ASSERT_TRUE(Settings::save());
    }

    int corruptMessages() const {
        const QString text = MessageTexts(QStringLiteral("en"))
                                 .text(QStringLiteral("NSCorruptSettings"))
                                 .value_or(QString());
        return static_cast<int>(display_.panelMessages().count(text));
    }

    // Every test starts without a locale (today's default unit) unless it sets one.
    ScopedLocaleEnvironment locale_;
    ScopedConfigHome dir_;
    RecordingAlertDisplay display_;
    AlertDisplay* previous_ = nullptr;
    std::unique_ptr<SettingsDrawer> drawer_;
    std::unique_ptr<GPSSettingsController> controller_;
};

struct StartRow {
    const char* legend;
    QByteArray prefs; // empty: no file
    QStringList ports;
    QString shownPort; // empty: no port selected
    QString shownRate;
    QString shownUnits;
    std::optional<QString> acceptedPort;
    std::optional<QString> acceptedRate;
    int corruptMessages;
};

TEST_F(SettingsFlowTest, StartUpRestoresWhatWasStored) {
    const std::optional<QString> none;
    const StartRow rows[] = {
        {"first start", "", {kUsb0, kUsb1}, "", "4800", "Miles", none, none, 0},
        {"stored port present with its rate",
         R"({"serialPort":"/dev/ttyUSB1","rate":"19200","units":1})",
         {kUsb0, kUsb1},
         kUsb1,
         "19200",
         "Kilometer",
         kUsb1,
         QStringLiteral("19200"),
         0},
        {"stored port gone",
         R"({"serialPort":"/dev/ttyACM3","rate":"9600","units":2})",
         {kUsb0},
         "",
         "9600",
         "Nautical Miles",
         none,
         none,
         0},
        {"port compared case-sensitively",
         R"({"serialPort":"/dev/TTYUSB0"})",
         {kUsb0},
         "",
         "4800",
         "Miles",
         none,
         none,
         0},
        {"rate 1200 is not offered",
         R"({"serialPort":"/dev/ttyUSB0","rate":"1200"})",
         {kUsb0},
         kUsb0,
         "4800",
         "Miles",
         kUsb0,
         QStringLiteral("4800"),
         0},
        {"units held as a string", R"({"units":"1"})", {kUsb0}, "", "4800", "Miles", none, none, 1},
        {"rate held as a number",
         R"({"serialPort":"/dev/ttyUSB0","rate":9600})",
         {kUsb0},
         kUsb0,
         "4800",
         "Miles",
         kUsb0,
         QStringLiteral("4800"),
         1},
        {"every key of the wrong type: one message for the file",
         R"({"serialPort":1,"rate":true,"units":[2]})",
         {kUsb0},
         "",
         "4800",
         "Miles",
         none,
         none,
         1},
        {"a wrong type in a file that is no JSON object either",
         R"({"serialPort":1,"rate":true)",
         {kUsb0},
         "",
         "4800",
         "Miles",
         none,
         none,
         1},
        {"units code above 2 selects miles",
         R"({"units":7})",
         {kUsb0},
         "",
         "4800",
         "Miles",
         none,
         none,
         0},
        {"negative units code selects miles",
         R"({"units":-1})",
         {kUsb0},
         "",
         "4800",
         "Miles",
         none,
         none,
         0},
        {"huge units code selects miles",
         R"({"units":1e300})",
         {kUsb0},
         "",
         "4800",
         "Miles",
         none,
         none,
         0},
        {"truncated file",
         R"({"serialPort":"/dev/tty)",
         {kUsb0},
         "",
         "4800",
         "Miles",
         none,
         none,
         1},
        {"garbage file", "\x01\xff\xfe not json", {kUsb0}, "", "4800", "Miles", none, none, 1},
        {"JSON that is not an object",
         R"(["/dev/ttyUSB0","4800"])",
         {kUsb0},
         "",
         "4800",
         "Miles",
         none,
         none,
         1},
    };
    for (const StartRow& row : rows) {
        QFile::remove(prefsPath());
        if (!row.prefs.isEmpty()) writePrefs(row.prefs);
        display_.shown.clear();
        GPSSettingsController& controller = start(row.ports);
        const SettingsDrawer& drawer = *controller.drawer();
        EXPECT_EQ(drawer.portComboBox()->currentText(), row.shownPort) << row.legend;
        EXPECT_EQ(drawer.rateComboBox()->currentText(), row.shownRate) << row.legend;
        EXPECT_EQ(drawer.unitsComboBox()->currentText(), row.shownUnits) << row.legend;
        EXPECT_EQ(controller.port(), row.acceptedPort) << row.legend;
        EXPECT_EQ(controller.rate(), row.acceptedRate) << row.legend;
        EXPECT_EQ(corruptMessages(), row.corruptMessages) << row.legend;
        EXPECT_TRUE(controller.canConnect()) << row.legend;
        EXPECT_FALSE(drawer.isOpen()) << row.legend;
    }
}

TEST_F(SettingsFlowTest, QuitWritesTypedValuesAndKeepsUnknownKeys) {
    writePrefs(R"({"serialPort":"/dev/ttyUSB0","rate":"9600","units":0,)"
               R"("windowFrame":{"x":10,"y":20},"history":[1,"two",null],"volume":0.5})");
    GPSSettingsController& controller = start({kUsb0, kUsb1});
    controller.drawer()->unitsComboBox()->setCurrentIndex(2);
    controller.drawer()->portComboBox()->setCurrentIndex(1);
    controller.drawer()->rateComboBox()->setCurrentIndex(2);
    ASSERT_TRUE(controller.getGPSSettingsSelection());
    quit();

    const QJsonObject saved = readPrefs();
    EXPECT_EQ(saved.value(QStringLiteral("serialPort")), QJsonValue(kUsb1));
    EXPECT_EQ(saved.value(QStringLiteral("rate")), QJsonValue(QStringLiteral("19200")));
    EXPECT_TRUE(saved.value(QStringLiteral("rate")).isString());
    EXPECT_TRUE(saved.value(QStringLiteral("units")).isDouble());
    EXPECT_EQ(saved.value(QStringLiteral("units")).toInt(), 2);
    EXPECT_EQ(saved.value(QStringLiteral("windowFrame")),
              QJsonValue(QJsonObject{{QStringLiteral("x"), 10}, {QStringLiteral("y"), 20}}));
    EXPECT_EQ(saved.value(QStringLiteral("history")),
              QJsonValue(QJsonArray({1, QStringLiteral("two"), QJsonValue()})));
    EXPECT_EQ(saved.value(QStringLiteral("volume")), QJsonValue(0.5));

    // The next start finds them again.
    GPSSettingsController& again = start({kUsb0, kUsb1});
    EXPECT_EQ(again.port(), kUsb1);
    EXPECT_EQ(again.rate(), QStringLiteral("19200"));
    EXPECT_EQ(again.units(), SpeedUnits::kNauticalMiles);
    EXPECT_TRUE(display_.panelMessages().isEmpty());
}

TEST_F(SettingsFlowTest, QuittingWithoutAnAcceptedPortKeepsTheStoredPortAndRate) {
    writePrefs(R"({"serialPort":"/dev/ttyACM3","rate":"9600","units":2})");
    GPSSettingsController& controller = start({kUsb0});
    ASSERT_FALSE(controller.port().has_value());
    controller.drawer()->unitsComboBox()->setCurrentIndex(1);
    quit();
    const QJsonObject saved = readPrefs();
    EXPECT_EQ(saved.value(QStringLiteral("serialPort")),
              QJsonValue(QStringLiteral("/dev/ttyACM3")));
    EXPECT_EQ(saved.value(QStringLiteral("rate")), QJsonValue(QStringLiteral("9600")));
    EXPECT_EQ(saved.value(QStringLiteral("units")), QJsonValue(1));
}

// Until a unit is stored, the speed unit (and with it the altitude's) is the
// one of the locale's measurement system; a stored unit always wins.
TEST_F(SettingsFlowTest, UnitsFollowTheLocaleUntilOneIsStored) {
    const struct {
        const char* legend;
        const char *measurement, *all, *lang;
        QByteArray prefs; // empty: no file
        QString shownUnits;
    } rows[] = {
        {"no locale: miles as ever", "", "", "", "", "Miles"},
        {"C locale: miles as ever", "", "C.UTF-8", "", "", "Miles"},
        {"United States", "", "", "en_US.UTF-8", "", "Miles"},
        {"Germany", "", "", "de_DE.UTF-8", "", "Kilometer"},
        {"measurement before the rest", "en_GB.UTF-8", "en_US.UTF-8", "", "", "Kilometer"},
        {"Myanmar", "", "my_MM", "de_DE.UTF-8", "", "Miles"},
        {"stored miles in Germany", "", "", "de_DE.UTF-8", R"({"units":0})", "Miles"},
        {"stored knots in the United States", "", "", "en_US.UTF-8", R"({"units":2})",
         "Nautical Miles"},
        {"stored units of the wrong type: the locale's", "", "", "de_DE.UTF-8", R"({"units":"0"})",
         "Kilometer"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        QFile::remove(prefsPath());
        if (!row.prefs.isEmpty()) writePrefs(row.prefs);
        locale_.set(row.measurement, row.all, row.lang);
        GPSSettingsController& controller = start({kUsb0});
        EXPECT_EQ(drawer_->unitsComboBox()->currentText(), row.shownUnits);
        EXPECT_EQ(controller.units() == SpeedUnits::kKilometers,
                  row.shownUnits == QStringLiteral("Kilometer"));
    }
}

// The Position list: each format is stored under "positionFormat" by its
// name and chosen again at the next start; a name of no format keeps ddm.
TEST_F(SettingsFlowTest, PositionFormatIsStoredByNameAndRestored) {
    const struct {
        const char* name;
        GPSPositionFormat format;
        const char* shown;
    } rows[] = {
        {"ddm", GPSPositionFormat::Ddm, "Degrees, minutes"},
        {"dd", GPSPositionFormat::Dd, "Decimal degrees"},
        {"dms", GPSPositionFormat::Dms, "Degrees, minutes, seconds"},
        {"utm", GPSPositionFormat::Utm, "UTM"},
        {"mgrs", GPSPositionFormat::Mgrs, "MGRS"},
        {"maidenhead", GPSPositionFormat::Maidenhead, "Maidenhead locator"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(prefsPath());
        GPSSettingsController& first = start({kUsb0});
        EXPECT_EQ(first.positionFormat(), GPSPositionFormat::Ddm) << "the default";
        QSignalSpy changed(&first, &GPSSettingsController::positionFormatChanged);
        QComboBox* list = drawer_->positionFormatComboBox();
        list->setCurrentIndex(list->findText(QString::fromLatin1(row.shown)));
        EXPECT_EQ(first.positionFormat(), row.format);
        EXPECT_EQ(changed.count(), row.format == GPSPositionFormat::Ddm ? 0 : 1);
        quit();
        const QJsonValue stored = readPrefs().value(QStringLiteral("positionFormat"));
        if (row.format == GPSPositionFormat::Ddm)
            EXPECT_TRUE(stored.isUndefined()) << "the default is not written unless chosen";
        else
            EXPECT_EQ(stored, QJsonValue(QString::fromLatin1(row.name)));

        writePrefs(QByteArray(R"({"positionFormat":")") + row.name + "\"}");
        GPSSettingsController& again = start({kUsb0});
        EXPECT_EQ(again.positionFormat(), row.format);
        EXPECT_EQ(drawer_->positionFormatComboBox()->currentText(), QString::fromLatin1(row.shown));
        quit();
        EXPECT_EQ(readPrefs().value(QStringLiteral("positionFormat")),
                  QJsonValue(QString::fromLatin1(row.name)))
            << "a stored format is written back";
    }
    for (const QByteArray& bad :
         {QByteArray(R"({"positionFormat":"MGRS"})"), QByteArray(R"({"positionFormat":"x"})")}) {
        SCOPED_TRACE(bad.toStdString());
        writePrefs(bad);
        EXPECT_EQ(start({kUsb0}).positionFormat(), GPSPositionFormat::Ddm);
    }
    writePrefs(R"({"positionFormat":3})");
    EXPECT_EQ(start({kUsb0}).positionFormat(), GPSPositionFormat::Ddm);
    EXPECT_EQ(corruptMessages(), 1) << "a number is a value of the wrong type";
}

TEST_F(SettingsFlowTest, FirstStartQuitStoresOnlyTheUnits) {
    start({kUsb0});
    quit();
    const QJsonObject saved = readPrefs();
    EXPECT_EQ(saved, (QJsonObject{{QStringLiteral("units"), 0}}));
}

TEST_F(SettingsFlowTest, CorruptFileIsReportedOnceAndKeptAsideAtTheNextSave) {
    const QByteArray bad = R"({"serialPort":"/dev/ttyUSB0","ra)";
    writePrefs(bad);
    start({kUsb0});
    EXPECT_EQ(corruptMessages(), 1);
    // Further reads in the same run do not report it again.
    EXPECT_FALSE(Settings::item(QStringLiteral("rate"), Settings::Type::String).has_value());
    EXPECT_EQ(corruptMessages(), 1);
    // Until the save nothing touches the bad file.
    EXPECT_EQ(readFile(prefsPath()), bad);
    EXPECT_FALSE(QFile::exists(prefsPath() + QStringLiteral(".corrupt")));

    quit();
    EXPECT_EQ(readFile(prefsPath() + QStringLiteral(".corrupt")), bad);
    EXPECT_EQ(readPrefs(), (QJsonObject{{QStringLiteral("units"), 0}}));

    display_.shown.clear();
    start({kUsb0});
    EXPECT_EQ(corruptMessages(), 0);
}

// A key of the wrong type is reported (once for the whole file) and then
// replaced, at the next save, by the value the program used instead: its
// default, or nothing for a port that was not chosen. The message does not
// come back at the next start; keys of other programs stay as they were.
TEST_F(SettingsFlowTest, WrongTypedKeysAreReplacedAtTheNextSaveAndNotReportedAgain) {
    const struct {
        const char* legend;
        QByteArray prefs;
        QJsonObject saved;
    } rows[] = {
        {"port and units of the wrong type, a key of another program",
         R"({"serialPort":5,"units":"2","theirs":[1,"two"]})",
         {{"units", 0}, {"theirs", QJsonArray({1, QStringLiteral("two")})}}},
        {"rate of the wrong type with a port that is there",
         R"({"serialPort":"/dev/ttyUSB0","rate":9600,"units":1})",
         {{"serialPort", kUsb0}, {"rate", QStringLiteral("4800")}, {"units", 1}}},
        {"rate of the wrong type without a port", R"({"rate":true,"units":2})", {{"units", 2}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        QFile::remove(prefsPath());
        writePrefs(row.prefs);
        display_.shown.clear();
        start({kUsb0});
        EXPECT_EQ(corruptMessages(), 1);
        quit();
        EXPECT_EQ(readPrefs(), row.saved);

        display_.shown.clear();
        start({kUsb0});
        EXPECT_EQ(corruptMessages(), 0);
    }
}

TEST_F(SettingsFlowTest, NoSerialPortBeepsWarnsAndQuits) {
    GPSSettingsController& controller = start({});
    EXPECT_FALSE(controller.canConnect());
    EXPECT_FALSE(controller.getGPSSettingsSelection());
    ASSERT_EQ(display_.shown.size(), 3u);
    EXPECT_EQ(display_.shown[0].kind, QStringLiteral("beep"));
    EXPECT_EQ(display_.shown[1].kind, QStringLiteral("panel"));
    EXPECT_EQ(display_.shown[1].message,
              MessageTexts(QStringLiteral("en")).text(QStringLiteral("NSNoGPS")));
    EXPECT_EQ(display_.shown[2].kind, QStringLiteral("quit"));
}

TEST_F(SettingsFlowTest, StoredRateIsIgnoredWithoutAnyPort) {
    writePrefs(R"({"rate":"38400"})");
    GPSSettingsController& controller = start({});
    EXPECT_EQ(controller.drawer()->rateComboBox()->currentText(), QStringLiteral("4800"));
}

TEST_F(SettingsFlowTest, SelectionIsAcceptedOnlyWhenComplete) {
    GPSSettingsController& controller = start({kUsb0, kUsb1});
    EXPECT_FALSE(controller.getGPSSettingsSelection());
    controller.drawer()->portComboBox()->setCurrentIndex(0);
    ASSERT_TRUE(controller.getGPSSettingsSelection());
    EXPECT_EQ(controller.port(), kUsb0);
    EXPECT_EQ(controller.rate(), QStringLiteral("4800"));
    // The accepted values stay until the next complete selection is accepted.
    controller.drawer()->portComboBox()->setCurrentIndex(1);
    controller.drawer()->rateComboBox()->setCurrentIndex(-1);
    EXPECT_FALSE(controller.getGPSSettingsSelection());
    EXPECT_EQ(controller.port(), kUsb0);
    EXPECT_EQ(controller.rate(), QStringLiteral("4800"));
}

TEST_F(SettingsFlowTest, SetItemIgnoresMissingKeyOrValueAndItemChecksTheType) {
    Settings::setItem(QString(), QJsonValue(QStringLiteral("x")));
    Settings::setItem(QStringLiteral("serialPort"), QJsonValue());
    Settings::setItem(QStringLiteral("rate"), QJsonValue(QJsonValue::Undefined));
    EXPECT_FALSE(Settings::item(QStringLiteral("serialPort"), Settings::Type::String).has_value());
    EXPECT_FALSE(Settings::item(QStringLiteral("rate"), Settings::Type::String).has_value());
    EXPECT_EQ(corruptMessages(), 0);

    Settings::setItem(QStringLiteral("units"), QJsonValue(QStringLiteral("2")));
    EXPECT_EQ(Settings::item(QStringLiteral("units"), Settings::Type::String),
              QJsonValue(QStringLiteral("2")));
    EXPECT_FALSE(Settings::item(QStringLiteral("units"), Settings::Type::Number).has_value());
    EXPECT_EQ(corruptMessages(), 1);
}

TEST_F(SettingsFlowTest, SaveLeavesNoTemporaryFileBehind) {
    start({kUsb0});
    quit();
    quit();
    const QStringList files =
        QDir(dir_.path() + QStringLiteral("/fixwatch")).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{QStringLiteral("preferences.json")});
}

// A save that cannot be written whole (here a file-size limit, as a full disk
// would) leaves the old file byte for byte as it was, leaves no temporary file,
// and tells the user once, with the file and the reason.
TEST_F(SettingsFlowTest, FailedSaveKeepsTheOldFileAndIsReportedOnce) {
    struct Row {
        const char* legend;
        QByteArray old;
    };
    const Row rows[] = {
        {"stored settings with a key of another program",
         R"({"serialPort":"/dev/ttyUSB0","rate":"9600","units":1,"theirs":[1,2]})"},
        {"damaged file, not yet moved aside", R"({"serialPort":"/dev/ttyUSB0","ra)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        QDir(dir_.path() + QStringLiteral("/fixwatch")).removeRecursively();
        writePrefs(row.old);
        start({kUsb0, kUsb1});
        display_.shown.clear();
        controller_->saveSettings();
        // Larger than the limit below, so the write fails part of the way.
        Settings::setItem(QStringLiteral("padding"), QString(4096, u'x'));

        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Past the limit a write fails with EFBIG instead of killing the test.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = saved;
        limited.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool first = Settings::save();
        const bool second = Settings::save();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        EXPECT_EQ(readFile(prefsPath()), row.old);
        EXPECT_EQ(
            QDir(dir_.path() + QStringLiteral("/fixwatch")).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("preferences.json")});
        const QStringList messages = display_.panelMessages();
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages[0].contains(prefsPath())) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << messages[0].toStdString();

        // Once there is room again the same settings are written.
        display_.shown.clear();
        ASSERT_TRUE(Settings::save());
        EXPECT_EQ(readPrefs().value(QStringLiteral("padding")).toString().size(), 4096);
        EXPECT_TRUE(display_.panelMessages().isEmpty());
    }
}

// Only a regular file of at most 1 MB is read, at once and without waiting:
// anything else is reported like a damaged file, and the next save puts a
// proper file in its place.
TEST_F(SettingsFlowTest, PreferencesThatAreNoSmallRegularFileAreReportedAsDamaged) {
    const QString folder = dir_.path() + QStringLiteral("/fixwatch");
    // One JSON object of exactly `size` bytes.
    const auto objectOfSize = [](qsizetype size) {
        const QByteArray head = R"({"serialPort":"/dev/ttyUSB1","pad":")";
        return head + QByteArray(size - head.size() - 2, 'x') + "\"}";
    };
    struct Row {
        const char* legend;
        std::function<void(const QString&)> make;
        int corruptMessages;
        QString shownPort;
    };
    const Row rows[] = {
        {"FIFO", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path), 0600), 0); },
         1, QString()},
        {"link to a zero device",
         [&](const QString& path) {
             // As root a private node of /dev/zero's kind: a save that wrote
             // through the link would replace this one and not the system's.
             const QString zero = dir_.path() + QStringLiteral("/zero");
             QFile::remove(zero);
             const bool ownNode =
                 ::mknod(QFile::encodeName(zero), S_IFCHR | 0666, makedev(1, 5)) == 0;
             ASSERT_TRUE(QFile::link(ownNode ? zero : QStringLiteral("/dev/zero"), path));
         },
         1, QString()},
        {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, 1, QString()},
        {"one byte over 1 MB",
         [&](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(objectOfSize(PreferencesStore::kMaxFileBytes + 1));
         },
         1, QString()},
        {"exactly 1 MB is read",
         [&](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(objectOfSize(PreferencesStore::kMaxFileBytes));
         },
         0, kUsb1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        row.make(prefsPath());
        display_.shown.clear();
        start({kUsb0, kUsb1});
        EXPECT_EQ(corruptMessages(), row.corruptMessages);
        EXPECT_EQ(drawer_->portComboBox()->currentText(), row.shownPort);

        quit();
        EXPECT_TRUE(QFileInfo(prefsPath()).isFile());
        EXPECT_FALSE(QFileInfo(prefsPath()).isSymLink());
        EXPECT_EQ(readPrefs().value(QStringLiteral("units")), QJsonValue(0));
        EXPECT_EQ(QFileInfo(prefsPath() + QStringLiteral(".corrupt")).exists() ||
                      QFileInfo(prefsPath() + QStringLiteral(".corrupt")).isSymLink(),
                  row.corruptMessages > 0);
    }
}

TEST(PreferencesStore, PathFollowsXdgConfigHome) {
    const ScopedConfigHome restoreAfterwards;
    const QString home = QDir::homePath() + QStringLiteral("/.config/fixwatch/preferences.json");
    const struct {
        const char* legend;
        std::optional<QByteArray> xdg;
        QString expected;
    } rows[] = {
        {"set", QByteArray("/tmp/cfg"), QStringLiteral("/tmp/cfg/fixwatch/preferences.json")},
        {"unset", std::nullopt, home},
        {"empty", QByteArray(""), home},
        {"relative is ignored", QByteArray("cfg"), home},
    };
    for (const auto& row : rows) {
        if (row.xdg)
            qputenv("XDG_CONFIG_HOME", *row.xdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(PreferencesStore::defaultPath(), row.expected) << row.legend;
    }
}

TEST(PreferencesStore, ParseAcceptsOnlyOneJsonObject) {
    const struct {
        const char* legend;
        QByteArray bytes;
        bool valid;
    } rows[] = {
        {"object", R"({"rate":"4800"})", true},
        {"empty object", "{}", true},
        {"empty file", "", false},
        {"truncated", R"({"rate":"48)", false},
        {"array", "[]", false},
        {"trailing garbage", R"({"rate":"4800"} x)", false},
        {"NUL bytes", QByteArray("{\0}", 3), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PreferencesStore::parse(row.bytes).has_value(), row.valid) << row.legend;
}

// A port typed in the port list's field: Return asks for a connection with
// it (a listed one typed out is chosen), the selection accepts it, and the
// rate list is off for a network port. An empty field asks for nothing.
TEST_F(SettingsFlowTest, ATypedPortIsAcceptedWhenReturnIsPressed) {
    const struct {
        const char* legend;
        QString typed;
        int changes;
        int chosen; // the index chosen, -1 for none
        bool rate;
    } rows[] = {
        {"tcp://", QStringLiteral("tcp://127.0.0.1:10110"), 1, -1, false},
        {"gpsd://", QStringLiteral(" gpsd://gpsbox "), 1, -1, false},
        {"a device path", QStringLiteral("/dev/pts/9"), 1, -1, true},
        {"a listed port", kUsb1, 1, 1, true},
        {"mistyped", QStringLiteral("tcp://host"), 1, -1, false},
        {"nothing", QString(), 0, -1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        GPSSettingsController& controller = start({kUsb0, kUsb1});
        QComboBox* ports = controller.drawer()->portComboBox();
        ASSERT_TRUE(ports->isEditable()) << "the port list takes no typing";
        QSignalSpy changes(&controller, &GPSSettingsController::settingsChanged);
        // Keys go to the list, which has the focus and hands them to its field.
        QTest::keyClicks(ports, row.typed);
        EXPECT_EQ(controller.drawer()->rateComboBox()->isEnabled(), row.rate);
        QTest::keyClick(ports, Qt::Key_Return);
        EXPECT_EQ(changes.count(), row.changes);
        EXPECT_EQ(ports->currentIndex(), row.chosen);
        EXPECT_EQ(items(ports), (QStringList{kUsb0, kUsb1})) << "a typed port joined the list";
        EXPECT_EQ(controller.getGPSSettingsSelection(), !row.typed.isEmpty());
        if (!row.typed.isEmpty()) {
            EXPECT_EQ(controller.port(), row.typed.trimmed());
        }
    }
}

// Network ports that opened: newest first, each once, five at most, after
// the serial ports; stored as "recentPorts", an array of strings, next to the
// keys of other programs, and offered again at the next start.
TEST_F(SettingsFlowTest, NetworkPortsThatOpenedAreOfferedAgain) {
    writePrefs(R"({"theirs":{"a":1}})");
    GPSSettingsController& controller = start({kUsb0});
    QStringList opened;
    for (int i = 1; i <= 6; ++i)
        opened << QStringLiteral("tcp://host:%1").arg(i);
    for (const QString& port : opened)
        controller.portOpened(port);
    // Neither a device, nor the local gpsd, nor a mistyped port; one again.
    for (const QString& port : {kUsb0, QStringLiteral("gpsd (localhost)"),
                                QStringLiteral("tcp://host"), QStringLiteral("tcp://host:3")})
        controller.portOpened(port);
    const QStringList newest{"tcp://host:3", "tcp://host:6", "tcp://host:5", "tcp://host:4",
                             "tcp://host:2"};
    EXPECT_EQ(controller.recentPorts(), newest);
    EXPECT_EQ(items(controller.drawer()->portComboBox()), QStringList{kUsb0} + newest);
    quit();
    const QJsonObject saved = readPrefs();
    EXPECT_EQ(saved.value(QStringLiteral("recentPorts")),
              QJsonValue(QJsonArray::fromStringList(newest)));
    EXPECT_EQ(saved.value(QStringLiteral("theirs")), QJsonValue(QJsonObject{{"a", 1}}));

    GPSSettingsController& again = start({kUsb0, kUsb1});
    EXPECT_EQ(items(again.drawer()->portComboBox()), (QStringList{kUsb0, kUsb1} + newest));
    EXPECT_EQ(again.drawer()->portComboBox()->currentIndex(), -1) << "a port chosen for the user";
    EXPECT_TRUE(display_.panelMessages().isEmpty());
}

// The choice, or what is being typed, stays when a port joins the recent ones.
TEST_F(SettingsFlowTest, ARecentPortJoiningKeepsTheChoice) {
    GPSSettingsController& controller = start({kUsb0, kUsb1});
    QComboBox* ports = controller.drawer()->portComboBox();
    ports->setCurrentIndex(1);
    controller.portOpened(QStringLiteral("tcp://a:1"));
    EXPECT_EQ(ports->currentText(), kUsb1);
    ports->setEditText(QStringLiteral("gpsd://b"));
    controller.portOpened(QStringLiteral("tcp://c:2"));
    EXPECT_EQ(ports->currentText(), QStringLiteral("gpsd://b"));
    controller.portOpened(QStringLiteral("gpsd://b"));
    EXPECT_EQ(ports->currentText(), QStringLiteral("gpsd://b"));
    EXPECT_EQ(ports->currentIndex(), 2) << "the typed port, now listed, is not chosen";
}

// "recentPorts" of another type is reported and forgotten at the next save;
// entries of a hand-edited list that name no network port are left out.
TEST_F(SettingsFlowTest, RecentPortsOfTheWrongTypeOrNamingNoNetworkPort) {
    const struct {
        const char* legend;
        QByteArray prefs;
        QStringList offered;
        int corrupt;
    } rows[] = {
        {"a string", R"({"recentPorts":"tcp://a:1"})", {}, 1},
        {"a number among strings", R"({"recentPorts":["tcp://a:1",2]})", {}, 1},
        {"a device, a mistyped port, twice, too many",
         R"({"recentPorts":["tcp://a:1","/dev/ttyS0","gpsd:/b","tcp://a:1","gpsd://b",)"
         R"("tcp://a:2","tcp://a:3","tcp://a:4","tcp://a:5"]})",
         {"tcp://a:1", "gpsd://b", "tcp://a:2", "tcp://a:3", "tcp://a:4"},
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        QFile::remove(prefsPath());
        writePrefs(row.prefs);
        display_.shown.clear();
        GPSSettingsController& controller = start({kUsb0});
        EXPECT_EQ(controller.recentPorts(), row.offered);
        EXPECT_EQ(items(controller.drawer()->portComboBox()), QStringList{kUsb0} + row.offered);
        EXPECT_EQ(corruptMessages(), row.corrupt);
        quit();
        if (row.corrupt) {
            EXPECT_FALSE(readPrefs().contains(QStringLiteral("recentPorts")));
        }
    }
}

// Without a serial port the program quits only when nothing at all can be
// opened: a stored or recent network port is something.
TEST_F(SettingsFlowTest, NoSerialPortQuitsOnlyWhenNothingCanBeOpened) {
    const struct {
        const char* legend;
        QByteArray prefs;
        bool quits;
        std::optional<QString> accepted;
    } rows[] = {
        {"a stored gpsd:// port", R"({"serialPort":"gpsd://gpsbox","rate":"4800"})", false,
         QStringLiteral("gpsd://gpsbox")},
        {"a stored tcp:// port", R"({"serialPort":"tcp://10.0.0.5:10110"})", false,
         QStringLiteral("tcp://10.0.0.5:10110")},
        {"a recent port only", R"({"recentPorts":["tcp://10.0.0.5:10110"]})", false, {}},
        {"a stored device that is not there", R"({"serialPort":"/dev/ttyUSB0"})", true, {}},
        {"a stored mistyped port", R"({"serialPort":"tcp://host"})", true, {}},
        {"nothing stored", "", true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        QFile::remove(prefsPath());
        if (!row.prefs.isEmpty()) writePrefs(row.prefs);
        display_.shown.clear();
        GPSSettingsController& controller = start({});
        const QString noGps =
            MessageTexts(QStringLiteral("en")).text(QStringLiteral("NSNoGPS")).value_or(QString());
        EXPECT_EQ(display_.panelMessages().contains(noGps), row.quits);
        EXPECT_EQ(controller.canConnect(), !row.quits);
        EXPECT_EQ(controller.port(), row.accepted);
    }
}

// Home and End pick the first and last port (a user's choice) while the
// field shows a listed port or nothing; in a port being typed they move the
// cursor and choose nothing.
TEST_F(SettingsFlowTest, HomeAndEndPickAPortUnlessOneIsBeingTyped) {
    GPSSettingsController& controller = start({kUsb0, kUsb1});
    QComboBox* ports = controller.drawer()->portComboBox();
    QSignalSpy changes(&controller, &GPSSettingsController::settingsChanged);
    QTest::keyClick(ports, Qt::Key_End);
    EXPECT_EQ(ports->currentIndex(), 1);
    QTest::keyClick(ports, Qt::Key_Home);
    EXPECT_EQ(ports->currentIndex(), 0);
    EXPECT_EQ(changes.count(), 2);

    ports->setEditText(QStringLiteral("tcp://a:1"));
    ports->lineEdit()->setCursorPosition(0);
    QTest::keyClick(ports, Qt::Key_End);
    EXPECT_EQ(ports->currentText(), QStringLiteral("tcp://a:1"));
    EXPECT_EQ(ports->lineEdit()->cursorPosition(), 9);
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
