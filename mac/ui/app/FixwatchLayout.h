#pragma once
// fixwatch's main window with everything in it and around it: what loading the
// window layout does. It creates the window, the drawers and their panels, the
// drawer controllers, the settings, the splash and application controllers and
// the GPS controller, hands the controller the window, its views and the drawer
// controllers as its outlets and wires the buttons and menu items to their
// actions.
// awakeFromNib() then starts everything, in order.
#include "GPSController.h"
#include "GPSSettingsController.h"
#include "LocalizedTexts.h"

#include <functional>
#include <memory>

class AccuracyPanel;
class AlarmCenter;
class QAction;
class AppController;
class Drawer;
class GPSAccuracyController;
class GPSHistoryController;
class HistoryPanel;
class GPSMonitorController;
class GPSSatelliteController;
class MainWindow;
class MonitorPanel;
class SatellitePanel;
class SessionReport;
class SessionReportDialog;
class SettingsDrawer;
class SplashController;
class SplashPanel;
class Workspace;

struct FixwatchLayoutOptions {
    // The serial ports offered; empty: the machine's (udev and FIX_EXTRA_PORTS).
    GPSSettingsController::PortLister listPorts;
    GPSControllerTiming timing;
    // Not owned; nullptr: the desktop's.
    Workspace* workspace = nullptr;
    // How the program quits (no serial port, Helmaro started, the quit menu
    // item); empty: the application's normal quit, which saves the settings.
    std::function<void()> terminate;
};

class FixwatchLayout {
  public:
    explicit FixwatchLayout(FixwatchLayoutOptions options = {});
    ~FixwatchLayout();
    FixwatchLayout(const FixwatchLayout&) = delete;
    FixwatchLayout& operator=(const FixwatchLayout&) = delete;

    // Starts the settings, the drawers, the splash, the application controller
    // and the GPS controller, then shows the window. When the machine has no
    // serial port the program is quitting and the window is not shown.
    void awakeFromNib();
    bool terminating() const { return terminating_; }
    // A quit signal (SIGTERM, SIGINT), from any state: an open alert returns
    // at once and none is shown any more. During awakeFromNib (a start-up
    // alert) nothing more starts and the settings are saved before it
    // returns; otherwise the event loop ends at once, and saves them as every
    // quit does.
    void quitOnSignal();
    // A quit signal came during awakeFromNib: the program ends without
    // running its event loop.
    bool quitBeforeStart() const { return quitBeforeStart_; }

    MainWindow& window() const { return *window_; }
    GPSController& gpsController() const { return *gpsController_; }
    GPSSettingsController& gpsSettingsController() const { return *settingsController_; }
    GPSSatelliteController& gpsSatelliteController() const { return *satelliteController_; }
    GPSMonitorController& gpsMonitorController() const { return *monitorController_; }
    SplashController& splashController() const { return *splashController_; }
    AppController& appController() const { return *appController_; }
    SettingsDrawer& settingsDrawer() const { return *settingsPanel_; }
    SatellitePanel& satellitePanel() const { return *satellitePanel_; }
    MonitorPanel& monitorPanel() const { return *monitorPanel_; }
    SplashPanel& splashPanel() const { return *splashPanel_; }
    Drawer& settingsDrawerFrame() const { return *settingsDrawer_; }
    Drawer& satelliteDrawer() const { return *satelliteDrawer_; }
    Drawer& monitorDrawer() const { return *monitorDrawer_; }
    Drawer& splashDrawer() const { return *splashDrawer_; }
    AccuracyPanel& accuracyPanel() const { return *accuracyPanel_; }
    Drawer& accuracyDrawer() const { return *accuracyDrawer_; }
    GPSAccuracyController& gpsAccuracyController() const { return *accuracyController_; }
    HistoryPanel& historyPanel() const { return *historyPanel_; }
    Drawer& historyDrawer() const { return *historyDrawer_; }
    GPSHistoryController& gpsHistoryController() const { return *historyController_; }
    // GPS > Session report, its dialog (made when first asked for) and the
    // report of every verified line since the start.
    QAction& sessionReportMenuItem() const { return *sessionReportMenuItem_; }
    SessionReportDialog* sessionReportDialog() const { return sessionReportDialog_; }
    const SessionReport& sessionReport() const { return *sessionReport_; }
    // The alarms: monitor line, events log, desktop and assistive technology.
    AlarmCenter& alarmCenter() const { return *alarmCenter_; }
    // Refreshes the connect menu item's enabled state from the controller.
    void validateMenuItems();

  private:
    void wire();
    void describeControls();
    void terminate();

    FixwatchLayoutOptions options_;
    std::unique_ptr<Workspace> ownWorkspace_;
    bool terminating_ = false;
    bool starting_ = false;
    bool quitBeforeStart_ = false;

    // Destroyed in reverse order: the GPS controller (and its reader thread)
    // goes first, the widgets last.
    std::unique_ptr<MainWindow> window_;
    Drawer* settingsDrawer_ = nullptr;
    Drawer* satelliteDrawer_ = nullptr;
    Drawer* monitorDrawer_ = nullptr;
    Drawer* splashDrawer_ = nullptr;
    Drawer* accuracyDrawer_ = nullptr;
    AccuracyPanel* accuracyPanel_ = nullptr;
    Drawer* historyDrawer_ = nullptr;
    HistoryPanel* historyPanel_ = nullptr;
    SettingsDrawer* settingsPanel_ = nullptr;
    SatellitePanel* satellitePanel_ = nullptr;
    MonitorPanel* monitorPanel_ = nullptr;
    SplashPanel* splashPanel_ = nullptr;
    std::unique_ptr<GPSSettingsController> settingsController_;
    std::unique_ptr<GPSSatelliteController> satelliteController_;
    std::unique_ptr<GPSMonitorController> monitorController_;
    std::unique_ptr<SplashController> splashController_;
    std::unique_ptr<GPSAccuracyController> accuracyController_;
    std::unique_ptr<GPSHistoryController> historyController_;
    std::unique_ptr<SessionReport> sessionReport_;
    QAction* sessionReportMenuItem_ = nullptr;
    SessionReportDialog* sessionReportDialog_ = nullptr;
    LocalizedTexts texts_;
    std::unique_ptr<GPSController> gpsController_;
    std::unique_ptr<AppController> appController_;
    // Goes before the GPS controller whose lines it is told.
    std::unique_ptr<AlarmCenter> alarmCenter_;
};
