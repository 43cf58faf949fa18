#include "PreferencesStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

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
    QFile file(path_);
    if (!file.exists()) return loaded_ = LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) return loaded_ = LoadResult::Unreadable;
    const std::optional<QJsonObject> object = parse(file.readAll());
    if (!object) return loaded_ = LoadResult::Corrupt;
    values_ = *object;
    return loaded_ = LoadResult::Loaded;
}

bool PreferencesStore::save() {
    // A file we could not read may hold settings we know nothing of.
    if (loaded_ == LoadResult::Unreadable) return false;
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) return false;
    if (loaded_ == LoadResult::Corrupt && QFile::exists(path_)) {
        QFile::remove(corruptCopyPath());
        if (!QFile::rename(path_, corruptCopyPath())) return false;
    }
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(values_).toJson(QJsonDocument::Indented));
    if (!file.commit()) return false;
    loaded_ = LoadResult::Loaded;
    return true;
}
