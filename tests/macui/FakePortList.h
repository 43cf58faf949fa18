#pragma once
// A port enumeration for tests: always the given device paths.
#include "GPSSettingsController.h"
#include "SerialPortList.h"

#include <QStringList>

inline GPSSettingsController::PortLister fakePorts(const QStringList& paths) {
    return [paths](PortListSink* sink) {
        if (sink)
            for (const QString& path : paths)
                sink->addItem(path.toStdString());
        return static_cast<int32_t>(paths.size());
    };
}
