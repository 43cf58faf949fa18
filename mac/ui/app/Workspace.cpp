#include "Workspace.h"

#include "RemovableVolumes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

bool SystemWorkspace::isExecutableFileAtPath(const QString& path) const {
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    // access() asks the kernel, which knows about ACLs and the user's groups.
    return ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

std::optional<QStringList> SystemWorkspace::mountedRemovableMedia() const {
    return RemovableVolumes::mountPoints();
}

bool SystemWorkspace::launchApplication(const QString& path) {
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

bool SystemWorkspace::openURL(const QUrl& url) { return QDesktopServices::openUrl(url); }
