#include "DeviceMonitor.h"

#include "Window.h"

#include <QSocketNotifier>
#include <libudev.h>

#include <cstring>

namespace fixui {

DeviceMonitor::DeviceMonitor(HWND mainWindow, QObject* parent)
    : QObject(parent), mainWindow_(mainWindow) {
    udev_ = udev_new();
    if (!udev_) return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        if (monitor_) udev_monitor_unref(monitor_);
        monitor_ = nullptr;
        return;
    }
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DeviceMonitor::OnReadable);
}

DeviceMonitor::~DeviceMonitor() {
    delete notifier_;
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
}

void DeviceMonitor::OnReadable() {
    udev_device* dev = udev_monitor_receive_device(monitor_);
    if (!dev) return;
    const char* action = udev_device_get_action(dev);
    const bool added = action && std::strcmp(action, "add") == 0;
    udev_device_unref(dev);
    if (added) SendMessage(mainWindow_, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
}

} // namespace fixui
