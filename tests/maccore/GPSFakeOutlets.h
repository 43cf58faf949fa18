#pragma once
// Recording fakes of every outlet of GPSController, for the controller tests.
// Texts come back as "[KEY]" so a test sees which message key was used.
#include "GPSOutlets.h"
#include "NmeaSentence.h"

#include <QCoreApplication>
#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct FakeField {
    void setStringValue(const QString& t) {
        text = t;
        value.reset();
        ++sets;
    }
    void setObjectValue(std::optional<float> v) {
        value = v;
        text.clear();
        ++sets;
    }
    void sizeTextToFit() { ++fits; }
    QString text;
    std::optional<float> value;
    int sets = 0;
    int fits = 0;
};

struct FakeUnits : GPSSpeedUnitsOutlet {
    void setUnits(SpeedUnits u) override { units = static_cast<unsigned>(u); }
    std::optional<unsigned> units;
};

struct FakeCompass : GPSCompassOutlet {
    void setRange(int d) override { range = d; }
    void setHeading(unsigned d) override {
        heading = d;
        enabled = true;
    }
    void disable() override {
        enabled = false;
        ++disables;
    }
    int range = 120;
    std::optional<unsigned> heading;
    bool enabled = false;
    int disables = 0;
};

struct FakeDataReady : GPSDataReadyOutlet {
    void drawDataReady(DataReady s) override {
        states.push_back(static_cast<int>(s));
        if (onDraw) onDraw(s);
    }
    int state() const { return states.empty() ? -1 : states.back(); }
    std::vector<int> states;
    // Called with every state as it is drawn (the benchmarks time it).
    std::function<void(DataReady)> onDraw;
};

struct FakeSatellites : GPSSatelliteOutlet {
    struct Record {
        int number = 0, elevation = 0, degrees = 0, strength = 0;
        bool operator==(const Record&) const = default;
    };
    void clear() override {
        records.fill({});
        ++clears;
    }
    bool setSatellite(int slot, int n, int e, int d, int s) override {
        if (slot < 0 || slot >= 12) return false;
        records[static_cast<std::size_t>(slot)] = {n, e, d, s};
        return true;
    }
    void update() override { ++updates; }
    void setMeters(bool m) override { meters = m; }
    void setDop(float p, float h, float v) override { dop = {p, h, v}; }
    void setAltitude(float f) override { altitude = f; }
    void setUsed(const std::vector<std::int32_t>& numbers) override { used = numbers; }
    void reset() override {
        records.fill({});
        ++resets;
    }
    void setSky(const GPSSkyTable& table) override {
        sky = &table;
        ++skyUpdates;
    }
    const GPSSkyTable* sky = nullptr;
    int skyUpdates = 0;
    std::array<Record, 12> records{};
    std::optional<std::array<float, 3>> dop;
    std::optional<float> altitude;
    std::optional<std::vector<std::int32_t>> used;
    std::optional<bool> meters;
    int clears = 0, updates = 0, resets = 0;
};

struct FakeMonitor : GPSMonitorOutlet {
    struct Entry {
        QString text;
        bool recognised;
        bool operator==(const Entry&) const = default;
    };
    void append(const QString& t, bool r) override { entries.push_back({t, r}); }
    bool contains(const QString& t) const {
        for (const auto& e : entries)
            if (e.text == t) return true;
        return false;
    }
    std::vector<Entry> entries;
};

struct FakeWindow : GPSWindowOutlet {
    FakeField& field(GPSField f) { return fields[static_cast<std::size_t>(f)]; }
    void setStringValue(GPSField f, const QString& t) override { field(f).setStringValue(t); }
    void setObjectValue(GPSField f, std::optional<float> v) override { field(f).setObjectValue(v); }
    void setStale(bool s) override { stale = s; }
    void sizeTextToFit(GPSField f) override { field(f).sizeTextToFit(); }
    void center() override { ++centers; }
    void makeKeyAndOrderFront() override { ++fronts; }
    void closeWindow() override { ++closes; }
    QSizeF minSize() const override { return minimum; }
    void beep() override { ++beeps; }
    void showMessageWithKey(const QString& key, const QString& info) override {
        sheets.push_back({key, info});
    }
    std::array<FakeField, kGPSFieldCount> fields{};
    QSizeF minimum{400, 200};
    bool stale = false;
    int centers = 0, fronts = 0, closes = 0, beeps = 0;
    std::vector<std::pair<QString, QString>> sheets;
};

struct FakeTexts : GPSTextsOutlet {
    QString localizedStringWithKey(const QString& key) const override { return u'[' + key + u']'; }
};

struct FakeSettings : GPSSettingsOutlet {
    bool canConnect() const override { return hasPorts; }
    std::optional<QString> port() const override { return acceptedPort; }
    std::optional<QString> rate() const override { return acceptedRate; }
    SpeedUnits units() const override { return static_cast<SpeedUnits>(unitCode); }
    bool getGPSSettingsSelection() override {
        if (!hasPorts || !selectedPort || !selectedRate) return false;
        acceptedPort = selectedPort;
        acceptedRate = selectedRate;
        return true;
    }
    void open() override { ++opens; }
    void rateFound(const QString& rate) override { acceptedRate = foundRate = rate; }
    bool hasPorts = true;
    std::optional<QString> foundRate;
    std::optional<QString> acceptedPort, acceptedRate;
    std::optional<QString> selectedPort, selectedRate;
    unsigned unitCode = 0;
    int opens = 0;
};

struct FakeOutlets {
    FakeOutlets() = default;
    FakeOutlets(const FakeOutlets&) = delete;
    FakeOutlets& operator=(const FakeOutlets&) = delete;

    FakeWindow window;
    // The value fields by name; every field is window.field(GPSField).
    FakeField& utc = window.field(GPSField::utc);
    FakeField& fix = window.field(GPSField::fix);
    FakeField& latitude = window.field(GPSField::latitude);
    FakeField& longitude = window.field(GPSField::longitude);
    FakeField& cog = window.field(GPSField::cog);
    FakeField& sog = window.field(GPSField::sog);
    FakeUnits units;
    FakeDataReady dataReady;
    FakeCompass compass;
    FakeSettings settings;
    FakeSatellites satellites;
    FakeMonitor monitor;
    FakeTexts texts;

    GPSOutlets outlets() { return OutletsOf(*this, units); }
};

// A sentence body ("$GPGGA,...", or "!AIVDM,...") framed as a receiver sends
// it: "*hh\r\n", the checksum over what follows the first character.
inline std::string framed(const std::string& body) {
    return body.substr(0, 1) + fixtest::NmeaSentence(body.substr(1)).substr(1);
}

// One QCoreApplication for the whole test program.
inline QCoreApplication& testApp() {
    static int argc = 1;
    static char name[] = "controller_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until `done` holds or `limit` passes; answers `done()`.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    testApp();
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
