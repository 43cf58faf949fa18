#include "AppController.h"

#include "AppResources.h"
#include "GPSController.h"
#include "GPSSettingsController.h"
#include "Settings.h"

#include <QApplication>
#include <QIcon>

AppController::AppController(GPSController* gpsController,
                             GPSSettingsController* gpsSettingsController, QObject* parent)
    : QObject(parent), gpsController_(gpsController),
      gpsSettingsController_(gpsSettingsController) {
    InitAppResources();
}

void AppController::awakeFromNib() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QString::fromLatin1(kApplicationIcon).arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AppController::applicationWillTerminate,
                Qt::UniqueConnection);
}

void AppController::applicationWillTerminate() {
    saveSettings();
}

void AppController::saveSettings() {
    if (gpsController_) gpsController_->saveSettings();
    if (gpsSettingsController_) gpsSettingsController_->saveSettings();
    // A program that is quitting has no one left to tell about a failed write;
    // the previous file stays intact (it is replaced atomically).
    Settings::save();
}
