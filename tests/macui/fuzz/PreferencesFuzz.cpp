// Any bytes as a preferences file, read the way fixwatch reads it at start:
// the file checks and the parse of PreferencesStore::load(), the typed look-ups
// of Settings::item() for every stored key, a changed value, the save (a
// damaged file is moved aside) and a fresh read. Never a crash; what was
// stored reads back with its type, and a key the program does not know is
// kept as it was.
#include "Alert.h"
#include "AlertDisplay.h"
#include "PreferencesStore.h"
#include "Settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// Alerts counted, never shown.
class CountingDisplay : public AlertDisplay {
  public:
    void showPanel(const QString&, const QString&, const QString&) override { ++shown; }
    bool askPanel(const QString&, const QString&, const QString&, const QString&) override {
        ++shown;
        return false;
    }
    bool confirmPanel(const QString&, const QString&, const QString&, const QString&,
                      const QString&) override {
        ++shown;
        return false;
    }
    void showSheet(QWidget*, const QString&, const QString&, const QString&) override { ++shown; }
    void beep() override {}
    void closePanels() override {}
    int shown = 0;
};

CountingDisplay display;
QString folder;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

QString configHome;

void removeConfigHome() {
    QDir(configHome).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where possible: every run saves, and a save syncs the file.
    char inMemory[] = "/dev/shm/fixwatch-prefs-fuzz-XXXXXX";
    char onDisk[] = "/tmp/fixwatch-prefs-fuzz-XXXXXX";
    const char* made = ::mkdtemp(inMemory);
    if (made == nullptr) made = ::mkdtemp(onDisk);
    if (made == nullptr) std::abort();
    ::setenv("XDG_CONFIG_HOME", made, 1);
    configHome = QString::fromLocal8Bit(made);
    std::atexit(removeConfigHome);
    folder = configHome + QStringLiteral("/fixwatch");
    QDir().mkpath(folder);
    Alert::setDisplay(&display);
    Alert::setLanguage(QStringLiteral("en"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QJsonObject> object = PreferencesStore::parse(bytes);
    if (object) {
        const std::optional<QJsonObject> again =
            PreferencesStore::parse(QJsonDocument(*object).toJson(QJsonDocument::Compact));
        check(again.has_value());
    }

    // The bytes as the stored file.
    const QString path = folder + QStringLiteral("/preferences.json");
    QFile::remove(path + QStringLiteral(".corrupt"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(bytes) == bytes.size());
    }
    Settings::reload();
    display.shown = 0;

    // Every other stored key asked for as a string: a value comes back only
    // when it is one; a value of another type is dropped (asked for again with
    // its own type, nothing comes back), and the file is reported once,
    // however many keys are wrong. The keys not asked for stand for those the
    // program does not know.
    const QJsonObject stored =
        object && bytes.size() <= PreferencesStore::kMaxFileBytes ? *object : QJsonObject();
    bool anyWrong = false;
    QJsonObject dropped;
    bool ask = true;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (!std::exchange(ask, !ask)) continue;
        const std::optional<QJsonValue> value = Settings::item(it.key(), Settings::Type::String);
        const bool typeFits = it.value().isString();
        check(value.has_value() == typeFits);
        if (value) check(*value == it.value());
        if (!typeFits) {
            anyWrong = true;
            dropped.insert(it.key(), it.value());
            check(!Settings::item(it.key(), Settings::Type::Number).has_value());
        }
    }
    check(display.shown <= 1);
    if (anyWrong) check(display.shown == 1);
    check(!Settings::item(QStringLiteral("units"), Settings::Type::Number) ||
          stored.value(QStringLiteral("units")).isDouble());

    // The program's own value written, everything else kept.
    Settings::setItem(QStringLiteral("units"), 2.0);
    check(Settings::save());
    // Only one JSON object in at most kMaxFileBytes is read as settings.
    const bool read = object && bytes.size() <= PreferencesStore::kMaxFileBytes;
    check(QFile::exists(path + QStringLiteral(".corrupt")) == !read);
    PreferencesStore reread(path);
    check(reread.load() == PreferencesStore::LoadResult::Loaded);
    check(reread.value(QStringLiteral("units")) == QJsonValue(2.0));
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (it.key() != QStringLiteral("units"))
            check(reread.value(it.key()) ==
                  (dropped.contains(it.key()) ? QJsonValue(QJsonValue::Undefined) : it.value()));
    return 0;
}
