#pragma once
// The application's delegate: gives the program its icon at start and saves
// the settings when the program quits, however it quits.
#include <QObject>
#include <QPointer>

class GPSController;
class GPSSettingsController;
class QAction;

class AppController : public QObject {
    Q_OBJECT
  public:
    // The application icon, among the program's resources, in every size of
    // the icon theme (%1: the size in pixels).
    static constexpr const char* kApplicationIcon = ":/fixwatch/images/icons/fixwatch-%1.png";

    // Neither collaborator is owned; both must outlive the controller or be
    // destroyed with the layout that made all three.
    AppController(GPSController* gpsController, GPSSettingsController* gpsSettingsController,
                  QObject* parent = nullptr);

    // Sets the application icon and starts listening for the quit.
    void awakeFromNib();
    // The program is about to quit: saveSettings.
    void applicationWillTerminate();
    // The controller's settings (it stores none), the settings drawer's, then
    // writes them to disk. The program is quitting: a failed write is told on
    // standard error and in the monitor, never in a dialog.
    void saveSettings();
    // Every menu item this controller handles is always enabled.
    static bool validateMenuItem(const QAction*) { return true; }

  private:
    QPointer<GPSController> gpsController_;
    QPointer<GPSSettingsController> gpsSettingsController_;
};
