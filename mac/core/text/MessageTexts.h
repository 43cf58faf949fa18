#pragma once
// fixwatch's display texts, looked up by message key ("NSNoGPS"). Each key's
// English text is a source text of Qt's translation system (context
// "MessageTexts", the key as its disambiguation, so that two keys with the same
// English stay apart); every other language is a translation, written in
// mac/res/translations/fixwatch_<language>.ts and compiled into the program as
// :/fixwatch/i18n/fixwatch_<language>.qm. English is the fallback for a key that
// a language lacks and for a locale without a translation of its own.
// QtCore only, and no application object needed: the headless decoder asks too.
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QTranslator;

class MessageTexts {
  public:
    static constexpr const char* kFallbackLanguage = "en";
    // The translation context of the message texts.
    static constexpr const char* kContext = "MessageTexts";
    // Where the compiled translations are: fixwatch_<language>.qm.
    static constexpr const char* kTranslationsDir = ":/fixwatch/i18n";

    // Every message key the program asks for.
    static const QStringList& keys();
    // The languages the program speaks (English and every compiled translation), sorted.
    static QStringList languages();
    // The first of the locale's interface languages that the program speaks, else English.
    static QString languageFor(const QLocale& locale);
    // The texts of one language alone, by key: for English every key's text, for
    // another language the keys its translation has a text for; nothing when the
    // program has no translation for the language.
    static std::optional<QHash<QString, QString>> load(const QString& language);
    // The program's compiled translation for the language; nothing for English
    // (the texts of the sources) and for a language without one.
    static std::unique_ptr<QTranslator> translator(const QString& language);

    explicit MessageTexts(const QString& language);

    const QString& language() const { return language_; }
    // The text for the key, or nothing when the key has no text.
    std::optional<QString> text(const QString& key) const;

  private:
    QString language_;
    std::shared_ptr<const QTranslator> translator_;
};
