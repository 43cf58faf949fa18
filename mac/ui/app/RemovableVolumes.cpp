#include "RemovableVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// "\040" -> ' ': the mount table escapes the characters that would break its
// fields as a backslash and three octal digits.
QString unescape(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = true;
            for (char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                out.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QFile::decodeName(out);
}

bool readFlag(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.readAll().trimmed() == "1";
}

} // namespace

std::vector<RemovableVolumes::Mount> RemovableVolumes::parseMountTable(const QByteArray& table) {
    std::vector<Mount> mounts;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || fields[0].isEmpty()) continue;
        mounts.push_back({unescape(fields[0]), unescape(fields[1])});
    }
    return mounts;
}

QStringList RemovableVolumes::mountOptions(const QByteArray& table, const QString& mountPoint) {
    QStringList options;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4 || unescape(fields[1]) != mountPoint) continue;
        options = QString::fromLatin1(fields[3]).split(QLatin1Char(','));
    }
    return options;
}

bool RemovableVolumes::isRemovable(const QString& device, const QString& sysBlock) {
    if (!device.startsWith(QLatin1Char('/'))) return false; // tmpfs, proc, overlay ...
    const QFileInfo node(device);
    const QString real = node.canonicalFilePath();
    if (real.isEmpty()) return false;
    const QString name = QFileInfo(real).fileName();
    const QString entry = QFileInfo(sysBlock + QLatin1Char('/') + name).canonicalFilePath();
    if (entry.isEmpty()) return false;
    if (QFileInfo::exists(entry + QStringLiteral("/removable")))
        return readFlag(entry + QStringLiteral("/removable"));
    // A partition has no flag of its own; its disk is the folder above it.
    if (QFileInfo::exists(entry + QStringLiteral("/partition")))
        return readFlag(QFileInfo(entry).absolutePath() + QStringLiteral("/removable"));
    return false;
}

std::optional<QStringList> RemovableVolumes::mountPoints(const QString& mountTable,
                                                         const QString& sysBlock) {
    QFile file(mountTable);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringList points;
    for (const Mount& mount : parseMountTable(file.readAll()))
        if (isRemovable(mount.device, sysBlock)) points << mount.mountPoint;
    return points;
}
