#include "PreferencesStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString PreferencesStore::defaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is to be ignored, as if unset.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/fixwatch/preferences.json");
}

std::optional<QJsonObject> PreferencesStore::parse(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

PreferencesStore::PreferencesStore(QString path) : path_(std::move(path)) {}

PreferencesStore::LoadResult PreferencesStore::load() {
    values_ = QJsonObject();
    const QByteArray name = QFile::encodeName(path_);
    // O_NONBLOCK: a FIFO in the file's place must not hold up the start; only
    // a regular file is read at all, and never more than kMaxFileBytes of it
    // (a link to /dev/zero would otherwise be read for ever).
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        if (errno == ENOENT && ::lstat(name.constData(), &st) != 0)
            return loaded_ = LoadResult::Missing;
        // A dangling link or a file we may not read: its settings are unknown.
        return loaded_ = errno == ENOENT ? LoadResult::Corrupt : LoadResult::Unreadable;
    }
    struct stat st {};
    QByteArray bytes;
    bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileBytes;
    if (usable) {
        QFile file;
        // One more byte than allowed shows a file that grew since the fstat.
        usable = file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        if (usable) bytes = file.read(kMaxFileBytes + 1);
        usable = usable && file.error() == QFileDevice::NoError && bytes.size() <= kMaxFileBytes;
    }
    ::close(fd);
    if (!usable) return loaded_ = LoadResult::Corrupt;
    const std::optional<QJsonObject> object = parse(bytes);
    if (!object) return loaded_ = LoadResult::Corrupt;
    values_ = *object;
    return loaded_ = LoadResult::Loaded;
}

bool PreferencesStore::save() {
    const auto fail = [this](const QString& why) {
        saveError_ = why;
        return false;
    };
    // A file we could not read may hold settings we know nothing of.
    if (loaded_ == LoadResult::Unreadable)
        return fail(QCoreApplication::translate(
            "PreferencesStore", "the file could not be read at start, so it is not replaced"));
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QCoreApplication::translate("PreferencesStore", "the folder %1 cannot be made")
                        .arg(folder));

    // A damaged file, or whatever stands in its place (a FIFO, a folder, a link
    // to a device), is moved aside before the save file is opened: the save
    // file follows a link, and must never replace what a link points at. When
    // the save fails it is moved back, as it was.
    const QByteArray name = QFile::encodeName(path_);
    const QByteArray aside = QFile::encodeName(corruptCopyPath());
    bool movedAside = false;
    if (loaded_ == LoadResult::Corrupt) {
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0) {
            QFile::remove(corruptCopyPath());
            if (::rename(name.constData(), aside.constData()) != 0)
                return fail(
                    QCoreApplication::translate("PreferencesStore",
                                                "the damaged file cannot be moved to %1: %2")
                        .arg(corruptCopyPath(), QString::fromLocal8Bit(std::strerror(errno))));
            movedAside = true;
        }
    }
    const auto failAndRestore = [&](const QString& why) {
        if (movedAside) ::rename(aside.constData(), name.constData());
        return fail(why);
    };

    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return failAndRestore(file.errorString());
    // Every write and the flush are checked before the rename: on a full disk
    // the save file is cancelled and the old file stays as it was (a commit
    // after a failed flush would put a cut file in its place).
    const QByteArray bytes = QJsonDocument(values_).toJson(QJsonDocument::Indented);
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        const int error = errno;
        const QString why =
            error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
        file.cancelWriting();
        return failAndRestore(why);
    }
    if (!file.commit()) return failAndRestore(file.errorString());
    loaded_ = LoadResult::Loaded;
    saveError_.clear();
    return true;
}
