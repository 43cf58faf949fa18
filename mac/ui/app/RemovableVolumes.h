#pragma once
// The mounted removable volumes (USB sticks, memory cards, optical discs):
// every mount of the mount table, in its order, whose block device the kernel
// flags as removable in sysfs.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class RemovableVolumes {
  public:
    struct Mount {
        QString device;     // "/dev/sdb1"
        QString mountPoint; // "/media/anna/USB STICK"
        bool operator==(const Mount&) const = default;
    };

    static constexpr const char* kMountTable = "/proc/self/mounts";
    static constexpr const char* kSysBlock = "/sys/class/block";

    // The mounts of a mount table in the /proc/self/mounts format, in order.
    // The table writes a space, tab, newline or backslash in a name as an
    // octal escape ("\040"); these are decoded.
    static std::vector<Mount> parseMountTable(const QByteArray& table);

    // The options of the mount at `mountPoint` ("rw", "noexec", ...), from its
    // last entry in the table (a later mount hides an earlier one there);
    // empty when it is not mounted.
    static QStringList mountOptions(const QByteArray& table, const QString& mountPoint);

    // Whether the block device at `device` (a /dev path, symlinks allowed) is
    // removable: its "removable" flag under `sysBlock`, or for a partition its
    // disk's flag. False for anything that is not a block device there.
    static bool isRemovable(const QString& device, const QString& sysBlock = kSysBlock);

    // The mount points of the removable volumes, in mount order; no value when
    // the mount table cannot be read.
    static std::optional<QStringList> mountPoints(const QString& mountTable = kMountTable,
                                                  const QString& sysBlock = kSysBlock);
};
