#pragma once
// Outlets without a window: every view and collaborator of GPSController as a
// plain object that keeps what it was told, with the real formatters and
// message texts behind the fields. Used by `fixwatch --decode` and the benchmark.
#include "GPSOutlets.h"
#include "LocalizedTexts.h"
#include "NSCogFormatter.h"
#include "NSPositionFormatter.h"
#include "NSSogFormatter.h"

#include <array>
#include <optional>

class HeadlessField {
  public:
    void setFormatter(const NSFormatter* formatter) {
        formatter_ = formatter;
        cached_.reset();
    }
    void setStringValue(const QString& text);
    void setObjectValue(std::optional<float> value);
    // What the field shows: the formatter's text for the value, or the plain text.
    QString text() const;
    std::optional<float> value() const { return value_; }
    // The formatter's settings changed: its text is made afresh.
    void formatterChanged() { cached_.reset(); }

  private:
    const NSFormatter* formatter_ = nullptr;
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

class HeadlessCompass : public GPSCompassOutlet {
  public:
    void setRange(int degrees) override { range = degrees; }
    void setHeading(unsigned degrees) override {
        heading = degrees;
        enabled = true;
    }
    void disable() override { enabled = false; }
    int range = kCompassStartRange;
    unsigned heading = 0;
    bool enabled = false;
};

class HeadlessDataReady : public GPSDataReadyOutlet {
  public:
    void drawDataReady(DataReady s) override { state = s; }
    DataReady state = DataReady::kNoData;
};

struct HeadlessSatellite {
    int number = 0, elevation = 0, degrees = 0, strength = 0;
};

class HeadlessSatellites : public GPSSatelliteOutlet {
  public:
    static constexpr int kSlots = kSatelliteSlots;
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
    void setUsed(const std::vector<std::int32_t>&) override {}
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

// The main window's fields with the formatters the window's layout attaches
// (latitude and longitude with layout 1 and alignment on), and the speed unit
// of the speed formatter.
class HeadlessWindow : public GPSWindowOutlet, public GPSSpeedUnitsOutlet {
  public:
    HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    HeadlessField& field(GPSField f) { return fields_[static_cast<std::size_t>(f)]; }
    const HeadlessField& field(GPSField f) const { return fields_[static_cast<std::size_t>(f)]; }

    void setStringValue(GPSField f, const QString& text) override { field(f).setStringValue(text); }
    void setObjectValue(GPSField f, std::optional<float> value) override {
        field(f).setObjectValue(value);
    }
    void setStale(bool value) override { stale = value; }
    void setGeoPosition(const std::optional<GPSGeoPoint>& point,
                        std::optional<double> altitude) override {
        geoPosition = point;
        altitudeMetres = altitude;
    }
    void sizeTextToFit(GPSField) override {}
    void center() override {}
    void makeKeyAndOrderFront() override {}
    void closeWindow() override {}
    QSizeF minSize() const override { return {}; }
    void beep() override {}
    void showMessageWithKey(const QString&, const QString&) override {}
    void setUnits(SpeedUnits units) override {
        sogFormatter.setUnits(units);
        field(GPSField::sog).formatterChanged();
    }

    NSPositionFormatter latitudeFormatter{NSPositionFormatter::kLatitude,
                                          NSPositionFormatter::kDegreesMinutes};
    NSPositionFormatter longitudeFormatter{1, NSPositionFormatter::kDegreesMinutes};
    NSCogFormatter cogFormatter;
    NSSogFormatter sogFormatter;
    // The position, course and speed shown are the last ones (no fix).
    bool stale = false;
    // The position at the receiver's precision, as the window's position
    // fields show it in the chosen format.
    std::optional<GPSGeoPoint> geoPosition;
    std::optional<double> altitudeMetres;

  private:
    std::array<HeadlessField, kGPSFieldCount> fields_;
};

// A settings drawer with no port, a fixed unit code.
class HeadlessSettings : public GPSSettingsOutlet {
  public:
    explicit HeadlessSettings(SpeedUnits units) : units_(units) {}
    bool canConnect() const override { return false; }
    std::optional<QString> port() const override { return std::nullopt; }
    std::optional<QString> rate() const override { return std::nullopt; }
    SpeedUnits units() const override { return units_; }
    bool getGPSSettingsSelection() override { return false; }
    void open() override {}

  private:
    SpeedUnits units_;
};

// All of the above, as the controller's outlets.
class GPSHeadlessOutlets {
  public:
    explicit GPSHeadlessOutlets(SpeedUnits units);
    GPSHeadlessOutlets(const GPSHeadlessOutlets&) = delete;
    GPSHeadlessOutlets& operator=(const GPSHeadlessOutlets&) = delete;

    GPSOutlets outlets();

    HeadlessWindow window;
    HeadlessDataReady dataReady;
    HeadlessCompass compass;
    HeadlessSettings settings;
    HeadlessSatellites satellites;
    HeadlessMonitor monitor;
    // The program's message texts, in the chosen language.
    LocalizedTexts texts;
};
