#pragma once
// fixwatch's per-user preferences: one JSON object in a file. Values keep their
// JSON types (strings stay strings, numbers stay numbers), so a value of the
// wrong type can be noticed; keys the program does not know are kept as they
// are when it saves.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

class PreferencesStore {
  public:
    enum class LoadResult {
        Missing,    // no file yet: defaults
        Loaded,     // a JSON object was read
        Corrupt,    // not one JSON object in a regular file of at most kMaxFileBytes:
                    // defaults; kept aside at the next save
        Unreadable, // the file exists but cannot be read: defaults; never replaced
    };

    // A preferences file is a few hundred bytes; anything larger is not one, and
    // is not read into memory.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // $XDG_CONFIG_HOME/fixwatch/preferences.json, with ~/.config when the
    // variable is unset, empty or not an absolute path.
    static QString defaultPath();
    // The preferences held in the bytes of a file, or nothing when they are not
    // one JSON object.
    static std::optional<QJsonObject> parse(const QByteArray& bytes);

    explicit PreferencesStore(QString path);

    LoadResult load();
    const QString& path() const { return path_; }
    // Where a corrupt file is kept when the next save replaces it.
    QString corruptCopyPath() const { return path_ + QStringLiteral(".corrupt"); }

    // QJsonValue::Undefined when the key has no value.
    QJsonValue value(const QString& key) const { return values_.value(key); }
    void setValue(const QString& key, const QJsonValue& value) { values_.insert(key, value); }
    // The key has no value from now on; the next save leaves it out.
    void removeValue(const QString& key) { values_.remove(key); }

    // Writes every value atomically (a temporary file renamed over the old one),
    // moving a corrupt file aside to corruptCopyPath() once the new one is
    // written. False when the file could not be written (a full disk, a size
    // limit, no rights), or when it was unreadable at load; the old file is
    // then left exactly as it was, and saveError() says why.
    bool save();
    // Why the last save() failed; empty after a successful one.
    const QString& saveError() const { return saveError_; }

  private:
    QString path_;
    QJsonObject values_;
    LoadResult loaded_ = LoadResult::Missing;
    QString saveError_;
};
