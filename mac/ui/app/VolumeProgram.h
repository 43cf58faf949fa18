#pragma once
// Whether a program found on a removable volume may be started from there. A
// stick is anyone's: its "program" may be a link to a tool of this machine
// (which would then run the stick's files), sit behind a folder that links out
// of the volume, or lie on a volume mounted noexec, which says its files are
// not to be run.
#include <QByteArray>
#include <QString>

class VolumeProgram {
  public:
    // True when `candidate` is a regular file, not a symlink, whose real path
    // (every folder on the way resolved) lies inside `volume` and on the same
    // file system, the volume's entry in `mountTable` (the /proc/self/mounts
    // format) is not noexec, and this process may execute the file.
    static bool isLaunchable(const QString& candidate, const QString& volume,
                             const QByteArray& mountTable);
};
