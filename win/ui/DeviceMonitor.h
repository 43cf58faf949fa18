#pragma once
// Watches udev for new tty devices from the event loop and tells the main
// window as WM_DEVICECHANGE / DBT_DEVICEARRIVAL, as a plugged-in adapter does.
#include "WinTypes.h"

#include <QObject>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace fixui {

class DeviceMonitor : public QObject {
    Q_OBJECT
  public:
    // Without access to udev events the monitor stays silent.
    explicit DeviceMonitor(HWND mainWindow, QObject* parent = nullptr);
    ~DeviceMonitor() override;
    bool Active() const { return monitor_ != nullptr; }

  private:
    void OnReadable();

    HWND mainWindow_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace fixui
