#pragma once
// The controller's outlets: the views and collaborators that GPSController
// reaches, each as a small interface. The user interface implements them over
// its widgets and drawer controllers; tests and the headless decoder implement
// them with plain objects. Every call comes on the user-interface thread.
#include "GPSSkyTable.h"

#include <QSizeF>
#include <QString>
#include <optional>

// A text field of the main window. Value fields (latitude, longitude, course,
// speed) show a number through the formatter attached to them; "no value"
// makes the formatter show nothing. Text fields (UTC, fix) take a string.
class GPSFieldOutlet {
  public:
    virtual ~GPSFieldOutlet() = default;
    virtual void setStringValue(const QString& text) = 0;
    virtual void setObjectValue(std::optional<float> value) = 0;
    // Fits the field's font to its height (done at start and on every resize).
    virtual void sizeTextToFit() = 0;
};

// The speed formatter's unit code: 0 miles, 1 kilometres, other values knots.
class GPSSpeedUnitsOutlet {
  public:
    virtual ~GPSSpeedUnitsOutlet() = default;
    virtual void setUnits(unsigned units) = 0;
};

class GPSCompassOutlet {
  public:
    virtual ~GPSCompassOutlet() = default;
    virtual void setRange(int degrees) = 0;
    virtual void setHeading(unsigned degrees) = 0;
    virtual void disable() = 0;
};

// 0 no data (red), 1 undecoded sentence (yellow), 2 decoded sentence (green).
class GPSDataReadyOutlet {
  public:
    virtual ~GPSDataReadyOutlet() = default;
    virtual void drawDataReady(int state) = 0;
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
    virtual void reset() = 0;
    // Every satellite of every system, sent once a talker other than GP was
    // decoded (at the end of each GSV cycle and after each GSA); from then on
    // the drawer shows these instead of the twelve slots. The table belongs to
    // the controller and lives as long as it does.
    virtual void setSky(const GPSSkyTable& sky) = 0;
};

// The raw-sentence monitor: recognised text is shown in one colour, all other
// text (undecoded sentences, the program's own status lines) in another.
class GPSMonitorOutlet {
  public:
    virtual ~GPSMonitorOutlet() = default;
    virtual void append(const QString& text, bool recognised) = 0;
};

// The main window, with the alerts, sheets and beep that are shown on it.
class GPSWindowOutlet {
  public:
    virtual ~GPSWindowOutlet() = default;
    virtual void center() = 0;
    virtual void makeKeyAndOrderFront() = 0;
    virtual void close() = 0;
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
    // 0 "Miles", 1 "Kilometer", 2 "Nautical Miles".
    virtual unsigned units() const = 0;
    // True when a port and a rate are selected; they become port() and rate().
    virtual bool getGPSSettingsSelection() = 0;
    virtual void open() = 0;
};

// Everything the controller is connected to. Every pointer must be set and
// outlive the controller (the layout owns these objects, not the controller).
struct GPSOutlets {
    GPSWindowOutlet* gpsWindow = nullptr;
    GPSFieldOutlet* utcLabelField = nullptr;
    GPSFieldOutlet* latitudeLabelField = nullptr;
    GPSFieldOutlet* longitudeLabelField = nullptr;
    GPSFieldOutlet* cogLabelField = nullptr;
    GPSFieldOutlet* sogLabelField = nullptr;
    GPSFieldOutlet* fixLabelField = nullptr;
    GPSFieldOutlet* utcField = nullptr;
    GPSFieldOutlet* fixField = nullptr;
    GPSFieldOutlet* latitudeField = nullptr;
    GPSFieldOutlet* longitudeField = nullptr;
    GPSFieldOutlet* cogField = nullptr;
    GPSFieldOutlet* sogField = nullptr;
    GPSSpeedUnitsOutlet* sogFormatter = nullptr;
    GPSDataReadyOutlet* dataReadyView = nullptr;
    GPSCompassOutlet* compassView = nullptr;
    GPSSettingsOutlet* gpsSettingsController = nullptr;
    GPSSatelliteOutlet* gpsSatelliteController = nullptr;
    GPSMonitorOutlet* gpsMonitorController = nullptr;
    GPSTextsOutlet* texts = nullptr;

    bool complete() const;
};
