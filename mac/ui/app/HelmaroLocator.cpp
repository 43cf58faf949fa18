#include "HelmaroLocator.h"

#include "Workspace.h"

#include <QDir>

QString HelmaroLocator::onVolume(const QString& volume) {
    return QDir::cleanPath(volume + QLatin1Char('/') + QLatin1String(kVolumePath));
}

std::optional<QString> HelmaroLocator::find(const Workspace& workspace) {
    const QString installed = QString::fromLatin1(kInstalledPath);
    if (workspace.isExecutableFileAtPath(installed)) return installed;
    const auto volumes = workspace.mountedRemovableMedia();
    if (!volumes) return std::nullopt;
    for (const QString& volume : *volumes) {
        const QString candidate = onVolume(volume);
        if (workspace.isLaunchableOnVolume(candidate, volume)) return candidate;
    }
    return std::nullopt;
}
