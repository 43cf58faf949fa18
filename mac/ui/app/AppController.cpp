#include "AppController.h"

#include "AppResources.h"
#include "GPSController.h"
#include "GPSSettingsController.h"
#include "Settings.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <optional>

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
    // A program that is quitting may have no one left to answer a dialog (a
    // log-out waits for it to end): a failed write is told on standard error
    // and in the monitor. The previous file stays intact (it is replaced
    // atomically).
    Settings::save([this](const QString& message) {
        std::fprintf(stderr, "fixwatch: %s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
        if (gpsController_)
            gpsController_->updateMonitor(
                std::optional<QString>(QStringLiteral("#### ") + message));
    });
}
