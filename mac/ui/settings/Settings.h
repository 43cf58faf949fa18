#pragma once
// The program's stored settings (class operations over one PreferencesStore at
// PreferencesStore::defaultPath(), read on first use). User-interface thread only.
#include <QJsonValue>
#include <QString>
#include <functional>
#include <optional>

class Settings {
  public:
    // StringList: an array whose every element is a string.
    enum class Type { String, Number, StringList };

    Settings() = delete;

    // Stores the value under the key; nothing when the key is empty or the
    // value is missing (undefined or null).
    static void setItem(const QString& key, const QJsonValue& value);
    // The stored value when there is one of the expected type. A value of
    // another type gives nothing and is dropped, so the next save writes the
    // value the program then uses (or leaves the key out); it shows the
    // "NSCorruptSettings" message unless the file was reported since it was
    // read: a damaged file is reported once.
    static std::optional<QJsonValue> item(const QString& key, Type expected);
    // Writes the settings to disk now; false when that failed, and the first
    // failure shows the "NSSettingsNotSaved" message with the file and why.
    static bool save();
    // The save of a program that quits: the first failure's message goes to
    // `log` (standard error and the monitor), never to a dialog, which nobody
    // may be left to answer (a log-out waits for the program to end).
    static bool save(const std::function<void(const QString&)>& log);

    // Forgets what was read and reads the file again at the next use (the file
    // path follows the environment at that moment).
    static void reload();
    static QString path();
};
