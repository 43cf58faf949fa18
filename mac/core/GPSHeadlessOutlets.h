#pragma once
// Outlets without a window: every view and collaborator of GPSController as a
// plain object that keeps what it was told, with the real formatters and
// message texts behind the fields. Used by `fixwatch --decode` and the benchmark.
#include "GPSOutlets.h"
#include "NSCogFormatter.h"
#include "NSPositionFormatter.h"
#include "NSSogFormatter.h"

#include <array>
#include <optional>

class HeadlessField : public GPSFieldOutlet {
  public:
    explicit HeadlessField(const NSFormatter* formatter = nullptr) : formatter_(formatter) {}
    void setStringValue(const QString& text) override;
    void setObjectValue(std::optional<float> value) override;
    void sizeTextToFit() override {}
    // What the field shows: the formatter's text for the value, or the plain text.
    QString text() const;
    std::optional<float> value() const { return value_; }
    // The formatter's settings changed: its text is made afresh.
    void formatterChanged() { cached_.reset(); }

  private:
    const NSFormatter* formatter_;
    std::optional<float> value_;
    QString plainText_;
    // The formatter's text for one value. Most lines leave a field's value as
    // it was, and the decoder asks for every field's text after every line.
    struct CachedText {
        std::optional<float> value;
        QString text;
    };
    mutable std::optional<CachedText> cached_;
};

class HeadlessSpeedUnits : public GPSSpeedUnitsOutlet {
  public:
    HeadlessSpeedUnits(NSSogFormatter& formatter, HeadlessField& field)
        : formatter_(formatter), field_(field) {}
    void setUnits(unsigned units) override {
        formatter_.setUnits(units);
        field_.formatterChanged();
    }

  private:
    NSSogFormatter& formatter_;
    HeadlessField& field_;
};

class HeadlessCompass : public GPSCompassOutlet {
  public:
    void setRange(int degrees) override { range = degrees; }
    void setHeading(unsigned degrees) override {
        heading = degrees;
        enabled = true;
    }
    void disable() override { enabled = false; }
    int range = 120;
    unsigned heading = 0;
    bool enabled = false;
};

class HeadlessDataReady : public GPSDataReadyOutlet {
  public:
    void drawDataReady(int s) override { state = s; }
    int state = 0;
};

struct HeadlessSatellite {
    int number = 0, elevation = 0, degrees = 0, strength = 0;
};

class HeadlessSatellites : public GPSSatelliteOutlet {
  public:
    static constexpr int kSlots = 12;
    void clear() override { records.fill({}); }
    bool setSatellite(int slot, int number, int elevation, int degrees, int strength) override;
    void update() override {}
    void setMeters(bool m) override { meters = m; }
    void setDop(float p, float h, float v) override {
        pDop = p;
        hDop = h;
        vDop = v;
    }
    void setAltitude(float feet) override { altitude = feet; }
    void reset() override;
    void setSky(const GPSSkyTable& table) override { sky = &table; }
    std::array<HeadlessSatellite, kSlots> records{};
    // Set once the receiver was seen to track more than GPS.
    const GPSSkyTable* sky = nullptr;
    float pDop = 0.0f, hDop = 0.0f, vDop = 0.0f, altitude = 0.0f;
    bool meters = false;
};

// Keeps what was appended since the last clear().
class HeadlessMonitor : public GPSMonitorOutlet {
  public:
    void append(const QString& text, bool recognised) override;
    struct Entry {
        QString text;
        bool recognised = false;
    };
    // What was appended since the last clear(), or null when nothing was.
    const Entry* pending() const { return hasPending_ ? &pending_ : nullptr; }
    // Forgets it. The text keeps its room, so the next line's text is copied
    // in without allocating.
    void clear();

  private:
    Entry pending_;
    bool hasPending_ = false;
};

class HeadlessWindow : public GPSWindowOutlet {
  public:
    void center() override {}
    void makeKeyAndOrderFront() override {}
    void close() override {}
    QSizeF minSize() const override { return {}; }
    void beep() override {}
    void showMessageWithKey(const QString&, const QString&) override {}
};

// The message texts of the program, in the language of the locale.
class HeadlessTexts : public GPSTextsOutlet {
  public:
    QString localizedStringWithKey(const QString& key) const override;
};

// A settings drawer with no port, a fixed unit code.
class HeadlessSettings : public GPSSettingsOutlet {
  public:
    explicit HeadlessSettings(unsigned units) : units_(units) {}
    bool canConnect() const override { return false; }
    std::optional<QString> port() const override { return std::nullopt; }
    std::optional<QString> rate() const override { return std::nullopt; }
    unsigned units() const override { return units_; }
    bool getGPSSettingsSelection() override { return false; }
    void open() override {}

  private:
    unsigned units_;
};

// All of the above, wired as the main window's layout wires the real ones:
// latitude and longitude formatters with layout 1 and alignment on.
class GPSHeadlessOutlets {
  public:
    explicit GPSHeadlessOutlets(unsigned units);
    GPSHeadlessOutlets(const GPSHeadlessOutlets&) = delete;
    GPSHeadlessOutlets& operator=(const GPSHeadlessOutlets&) = delete;

    GPSOutlets outlets();

    NSPositionFormatter latitudeFormatter{NSPositionFormatter::kLatitude,
                                          NSPositionFormatter::kDegreesMinutes};
    NSPositionFormatter longitudeFormatter{1, NSPositionFormatter::kDegreesMinutes};
    NSCogFormatter cogFormatter;
    NSSogFormatter sogFormatter;

    HeadlessWindow window;
    HeadlessField utcLabel, latitudeLabel, longitudeLabel, cogLabel, sogLabel, fixLabel;
    HeadlessField utc, fix;
    HeadlessField latitude{&latitudeFormatter};
    HeadlessField longitude{&longitudeFormatter};
    HeadlessField cog{&cogFormatter};
    HeadlessField sog{&sogFormatter};
    HeadlessSpeedUnits sogUnits{sogFormatter, sog};
    HeadlessDataReady dataReady;
    HeadlessCompass compass;
    HeadlessSettings settings;
    HeadlessSatellites satellites;
    HeadlessMonitor monitor;
    HeadlessTexts texts;
};
