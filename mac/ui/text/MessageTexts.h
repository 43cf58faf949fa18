#pragma once
// fixwatch's display texts, looked up by message key ("NSNoGPS"). The texts live
// in one JSON file per language, compiled into the program as Qt resources
// (:/fixwatch/texts/<language>.json); English is the fallback for a key that a
// language lacks and for a locale without a file of its own.
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

class MessageTexts {
  public:
    static constexpr const char* kFallbackLanguage = "en";

    // Every message key the program asks for.
    static const QStringList& keys();
    // The languages that have a text file, sorted.
    static QStringList languages();
    // The first of the locale's interface languages that has a text file, else English.
    static QString languageFor(const QLocale& locale);
    // The texts of one language file alone; nothing when there is no such file or
    // it is not a JSON object of strings.
    static std::optional<QHash<QString, QString>> load(const QString& language);

    explicit MessageTexts(const QString& language);

    const QString& language() const { return language_; }
    // The text for the key, or nothing when no file has an entry for it.
    std::optional<QString> text(const QString& key) const;

  private:
    QString language_;
    QHash<QString, QString> texts_;
    QHash<QString, QString> fallback_;
};
