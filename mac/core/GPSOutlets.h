#pragma once
// The controller's outlets: the views and collaborators that GPSController
// reaches, each as a small interface. The window's widgets and drawer
// controllers implement them themselves (no go-between); tests and the headless
// decoder implement them with plain objects. Every call comes on the
// user-interface thread.
#include "FixwatchNumbers.h"
#include "GPSPositionText.h"
#include "GPSSkyTable.h"

#include <QSizeF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The text fields of the main window. Each has a widget of the same name with
// "Field" appended in the window's layout (latitude: "latitudeField"). Value
// fields (latitude, longitude, course, speed) show a number through the
// formatter attached to them; text fields (UTC, fix) and the captions take a
// string. A new field is a new entry here, its widget and the handler that
// fills it.
enum class GPSField {
    utcLabel,
    latitudeLabel,
    longitudeLabel,
    cogLabel,
    sogLabel,
    fixLabel,
    utc,
    fix,
    latitude,
    longitude,
    cog,
    sog,
};
inline constexpr std::array kGPSFields{
    GPSField::utcLabel,  GPSField::latitudeLabel, GPSField::longitudeLabel,
    GPSField::cogLabel,  GPSField::sogLabel,      GPSField::fixLabel,
    GPSField::utc,       GPSField::fix,           GPSField::latitude,
    GPSField::longitude, GPSField::cog,           GPSField::sog};
inline constexpr std::size_t kGPSFieldCount = kGPSFields.size();
// The widget's name in the window's layout.
constexpr const char* gpsFieldName(GPSField field) {
    constexpr const char* names[] = {"utcLabelField",  "latitudeLabelField", "longitudeLabelField",
                                     "cogLabelField",  "sogLabelField",      "fixLabelField",
                                     "utcField",       "fixField",           "latitudeField",
                                     "longitudeField", "cogField",           "sogField"};
    static_assert(std::size(names) == kGPSFieldCount);
    return names[static_cast<std::size_t>(field)];
}

// The speed formatter's unit code.
class GPSSpeedUnitsOutlet {
  public:
    virtual ~GPSSpeedUnitsOutlet() = default;
    virtual void setUnits(SpeedUnits units) = 0;
};

// The compass tape.
class GPSCompassOutlet {
  public:
    virtual ~GPSCompassOutlet() = default;
    // Degrees of heading shown across the full width (the program uses 90).
    virtual void setRange(int degrees) = 0;
    // Whole degrees of course over ground; enables the tape. A repeated value
    // while enabled is free.
    virtual void setHeading(unsigned degrees) = 0;
    // Blank the tape until the next heading (the link closed).
    virtual void disable() = 0;
};

// The data-ready lamp.
class GPSDataReadyOutlet {
  public:
    virtual ~GPSDataReadyOutlet() = default;
    // Called for every sentence; a repeated state costs nothing.
    virtual void drawDataReady(DataReady state) = 0;
};

// The satellite drawer's model: twelve slots, dilution of precision, altitude.
class GPSSatelliteOutlet {
  public:
    virtual ~GPSSatelliteOutlet() = default;
    virtual void clear() = 0;
    // Stores one satellite in `slot`; false when there is no such slot
    // (negative, or 12 and above), which leaves everything unchanged.
    virtual bool setSatellite(int slot, int number, int elevation, int degrees, int strength) = 0;
    virtual void update() = 0;
    virtual void setMeters(bool meters) = 0;
    virtual void setDop(float pDop, float hDop, float vDop) = 0;
    virtual void setAltitude(float feet) = 0;
    // The numbers of the satellites the fix uses (a GSA of a GPS-only
    // receiver); the twelve slots mark those they hold.
    virtual void setUsed(const std::vector<std::int32_t>& numbers) = 0;
    virtual void reset() = 0;
    // Every satellite of every system, sent once a talker other than GP was
    // decoded (at the end of each GSV cycle and after each GSA); from then on
    // the drawer shows these instead of the twelve slots. The table belongs to
    // the controller and lives as long as it does.
    virtual void setSky(const GPSSkyTable& sky) = 0;
};

// The raw-sentence monitor: recognised text is shown in one colour, all other
// text (undecoded sentences, the program's own status lines) in another. The
// caller sends each line's "\n" as a separate call with the same flag.
class GPSMonitorOutlet {
  public:
    virtual ~GPSMonitorOutlet() = default;
    virtual void append(const QString& text, bool recognised) = 0;
};

// The main window with its text fields, and the alerts, sheets and beep that
// are shown on it.
class GPSWindowOutlet {
  public:
    virtual ~GPSWindowOutlet() = default;
    // Shows the text in the field and clears its value.
    virtual void setStringValue(GPSField field, const QString& text) = 0;
    // Shows the value through the field's formatter; no value: the formatter
    // shows nothing.
    virtual void setObjectValue(GPSField field, std::optional<float> value) = 0;
    // The receiver has no fix: the position, course and speed shown are the
    // last ones it had, and are drawn as out of date (grey) until it has one.
    virtual void setStale(bool stale) = 0;
    // The position at the receiver's own precision, with its altitude above
    // sea level once a GGA gave one: what the position fields show in the
    // chosen format and what a copy takes. Comes with every value (or none)
    // the latitude and longitude fields are given; no point: no position.
    virtual void setGeoPosition(const std::optional<GPSGeoPoint>& point,
                                std::optional<double> altitudeMetres) {
        (void)point;
        (void)altitudeMetres;
    }
    // Fits the field's font to its height (done at start and on every resize).
    virtual void sizeTextToFit(GPSField field) = 0;
    virtual void center() = 0;
    virtual void makeKeyAndOrderFront() = 0;
    virtual void closeWindow() = 0;
    virtual QSizeF minSize() const = 0;
    virtual void beep() = 0;
    // A sheet on the window with the text for the key, an optional informative
    // line and one "NSOK" button; returns at once, dismissing it does nothing.
    virtual void showMessageWithKey(const QString& key, const QString& informativeText) = 0;
};

// Display texts by message key ("NSGPS", "NSUnableToOpenPort", ...). A key
// without a text gives a null string.
class GPSTextsOutlet {
  public:
    virtual ~GPSTextsOutlet() = default;
    virtual QString localizedStringWithKey(const QString& key) const = 0;
};

// The settings drawer: the accepted port and rate and the speed unit.
// Called on the user-interface thread only; the controller hands the reader
// thread a copy of the port and rate with each connect command.
class GPSSettingsOutlet {
  public:
    virtual ~GPSSettingsOutlet() = default;
    virtual bool canConnect() const = 0;
    virtual std::optional<QString> port() const = 0;
    virtual std::optional<QString> rate() const = 0;
    virtual SpeedUnits units() const = 0;
    // True when a port and a rate are selected; they become port() and rate().
    virtual bool getGPSSettingsSelection() = 0;
    virtual void open() = 0;
    // The port `port` (as chosen or typed) opened; user-interface thread.
    // The settings drawer keeps network ports among its recent ports.
    virtual void portOpened(const QString& port) { (void)port; }
    // The receiver was found at `rate` (decimal text) by the rate search: it
    // becomes the selected and accepted rate; user-interface thread.
    virtual void rateFound(const QString& rate) { (void)rate; }
};

// Everything the controller is connected to, each filled once by its owner
// (the window's layout, the headless decoder, the tests' fakes). Every outlet
// must outlive the controller.
struct GPSOutlets {
    GPSWindowOutlet& gpsWindow;
    GPSSpeedUnitsOutlet& sogFormatter;
    GPSDataReadyOutlet& dataReadyView;
    GPSCompassOutlet& compassView;
    GPSSettingsOutlet& gpsSettingsController;
    GPSSatelliteOutlet& gpsSatelliteController;
    GPSMonitorOutlet& gpsMonitorController;
    GPSTextsOutlet& texts;
};

// The outlet set of an owner that holds one member per outlet under these
// names (the headless decoder and the tests' fakes); the speed units are given
// apart, since the owners differ in what formats the speed.
template <typename Owner> GPSOutlets OutletsOf(Owner& owner, GPSSpeedUnitsOutlet& units) {
    return {.gpsWindow = owner.window,
            .sogFormatter = units,
            .dataReadyView = owner.dataReady,
            .compassView = owner.compass,
            .gpsSettingsController = owner.settings,
            .gpsSatelliteController = owner.satellites,
            .gpsMonitorController = owner.monitor,
            .texts = owner.texts};
}
