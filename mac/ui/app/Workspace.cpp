#include "Workspace.h"

#include "RemovableVolumes.h"
#include "VolumeProgram.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

bool SystemWorkspace::isExecutableFileAtPath(const QString& path) const {
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    // access() asks the kernel, which knows about ACLs and the user's groups.
    return ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

bool SystemWorkspace::isLaunchableOnVolume(const QString& path, const QString& volume) const {
    QFile table(QString::fromLatin1(RemovableVolumes::kMountTable));
    if (!table.open(QIODevice::ReadOnly)) return false;
    return VolumeProgram::isLaunchable(path, volume, table.readAll());
}

std::optional<QStringList> SystemWorkspace::mountedRemovableMedia() const {
    return RemovableVolumes::mountPoints();
}

bool SystemWorkspace::launchApplication(const QString& path) {
    // Not the program's own folder: a volume as working directory would give
    // the program (or a tool it runs) the volume's files as its input.
    return QProcess::startDetached(path, {}, QDir::homePath());
}

bool SystemWorkspace::openURL(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
