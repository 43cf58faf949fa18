#include "VolumeProgram.h"

#include "RemovableVolumes.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

bool VolumeProgram::isLaunchable(const QString& candidate, const QString& volume,
                                 const QByteArray& mountTable) {
    const QByteArray path = QFile::encodeName(candidate);
    // lstat: a link in the last place is refused, wherever it points.
    struct stat file {};
    if (::lstat(path.constData(), &file) != 0 || !S_ISREG(file.st_mode)) return false;

    // A folder on the way may still be a link out of the volume.
    const QString real = QFileInfo(candidate).canonicalFilePath();
    QString root = QFileInfo(volume).canonicalFilePath();
    if (real.isEmpty() || root.isEmpty()) return false;
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    if (!real.startsWith(root)) return false;
    // Inside the folder, yet on another file system: something is mounted
    // over a folder of the volume.
    struct stat top {};
    if (::stat(QFile::encodeName(root).constData(), &top) != 0 || top.st_dev != file.st_dev)
        return false;

    if (RemovableVolumes::mountOptions(mountTable, volume).contains(QStringLiteral("noexec")))
        return false;
    // access() asks the kernel, which knows about ACLs and the user's groups.
    return ::access(path.constData(), X_OK) == 0;
}
