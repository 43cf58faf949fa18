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
        Corrupt,    // the file is not a JSON object: defaults; kept aside at the next save
        Unreadable, // the file exists but cannot be read: defaults; never replaced
    };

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

    // Writes every value atomically (a temporary file renamed over the old one),
    // first moving a corrupt file aside to corruptCopyPath(). False when the
    // file could not be written, or when it was unreadable at load.
    bool save();

  private:
    QString path_;
    QJsonObject values_;
    LoadResult loaded_ = LoadResult::Missing;
};
