#pragma once
// The GPS controller's outlets over the real widgets and drawer controllers.
// Each adapter only forwards: the behaviour lives in the widget or controller
// behind it.
#include "GPSOutlets.h"

#include <QPointer>

class CompassOutlet;
class DataReadyOutlet;
class GPSSettingsController;
class MonitorOutlet;
class NSSogFormatter;
class SatelliteOutlet;
class QWidget;

// A caption (QLabel) or a value field (FormattedField) of the main window.
class WidgetFieldOutlet : public GPSFieldOutlet {
  public:
    explicit WidgetFieldOutlet(QWidget* field) : field_(field) {}
    void setStringValue(const QString& text) override;
    void setObjectValue(std::optional<float> value) override;
    void sizeTextToFit() override;

  private:
    QPointer<QWidget> field_;
};

class SpeedUnitsOutlet : public GPSSpeedUnitsOutlet {
  public:
    explicit SpeedUnitsOutlet(NSSogFormatter& formatter) : formatter_(formatter) {}
    void setUnits(unsigned units) override;

  private:
    NSSogFormatter& formatter_;
};

class CompassViewOutlet : public GPSCompassOutlet {
  public:
    explicit CompassViewOutlet(CompassOutlet& view) : view_(view) {}
    void setRange(int degrees) override;
    void setHeading(unsigned degrees) override;
    void disable() override;

  private:
    CompassOutlet& view_;
};

class DataReadyViewOutlet : public GPSDataReadyOutlet {
  public:
    explicit DataReadyViewOutlet(DataReadyOutlet& view) : view_(view) {}
    void drawDataReady(int state) override;

  private:
    DataReadyOutlet& view_;
};

class SatelliteDrawerOutlet : public GPSSatelliteOutlet {
  public:
    explicit SatelliteDrawerOutlet(SatelliteOutlet& drawer) : drawer_(drawer) {}
    void clear() override;
    bool setSatellite(int slot, int number, int elevation, int degrees, int strength) override;
    void update() override;
    void setMeters(bool meters) override;
    void setDop(float pDop, float hDop, float vDop) override;
    void setAltitude(float feet) override;
    void reset() override;
    void setSky(const GPSSkyTable& sky) override;

  private:
    SatelliteOutlet& drawer_;
};

class MonitorDrawerOutlet : public GPSMonitorOutlet {
  public:
    explicit MonitorDrawerOutlet(MonitorOutlet& monitor) : monitor_(monitor) {}
    void append(const QString& text, bool recognised) override;

  private:
    MonitorOutlet& monitor_;
};

// The main window with the alerts shown on it (through Alert, so tests can
// replace how they are shown).
class MainWindowOutlet : public GPSWindowOutlet {
  public:
    explicit MainWindowOutlet(QWidget* window) : window_(window) {}
    void center() override;
    void makeKeyAndOrderFront() override;
    void close() override;
    QSizeF minSize() const override;
    void beep() override;
    void showMessageWithKey(const QString& key, const QString& informativeText) override;

  private:
    QPointer<QWidget> window_;
};

class AlertTextsOutlet : public GPSTextsOutlet {
  public:
    QString localizedStringWithKey(const QString& key) const override;
};

class SettingsDrawerOutlet : public GPSSettingsOutlet {
  public:
    explicit SettingsDrawerOutlet(GPSSettingsController& settings) : settings_(settings) {}
    bool canConnect() const override;
    std::optional<QString> port() const override;
    std::optional<QString> rate() const override;
    unsigned units() const override;
    bool getGPSSettingsSelection() override;
    void open() override;

  private:
    GPSSettingsController& settings_;
};
