#include "MessageTexts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// The resource initialiser must be called from the global namespace; a static
// library's resources are otherwise dropped by the linker.
static void initTextResources() {
    Q_INIT_RESOURCE(texts);
}

namespace {

const QString kResourceDir = QStringLiteral(":/fixwatch/texts");

void ensureResources() {
    static const bool done = (initTextResources(), true);
    (void)done;
}

} // namespace

const QStringList& MessageTexts::keys() {
    static const QStringList all = {
        QStringLiteral("CFBundleName"),
        QStringLiteral("NSOK"),
        QStringLiteral("NSSave"),
        QStringLiteral("NSDontSave"),
        QStringLiteral("NSDelete"),
        QStringLiteral("NSDontDelete"),
        QStringLiteral("NSUnableToOpenPort"),
        QStringLiteral("NSAutomatic"),
        QStringLiteral("NSManual"),
        QStringLiteral("NSNoFix"),
        QStringLiteral("NS2D"),
        QStringLiteral("NS3D"),
        QStringLiteral("NSInvalid"),
        QStringLiteral("NSGPS"),
        QStringLiteral("NSDGPS"),
        QStringLiteral("NSNoGPSPositionData"),
        QStringLiteral("NSHDOP"),
        QStringLiteral("NSHPE"),
        QStringLiteral("NSALT"),
        QStringLiteral("NSStart"),
        QStringLiteral("NSStop"),
        QStringLiteral("NSNoGPS"),
        QStringLiteral("NSCorruptSettings"),
        QStringLiteral("NSSettingsNotSaved"),
        QStringLiteral("NSYes"),
        QStringLiteral("NSNo"),
        QStringLiteral("NSLaunchFromVolume"),
    };
    return all;
}

QStringList MessageTexts::languages() {
    ensureResources();
    QStringList result;
    const QStringList files =
        QDir(kResourceDir).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        result << file.chopped(5);
    return result;
}

QString MessageTexts::languageFor(const QLocale& locale) {
    const QStringList available = languages();
    for (const QString& tag : locale.uiLanguages()) {
        // "de-CH" is served by "de".
        const QString language = tag.section(u'-', 0, 0).toLower();
        if (available.contains(language)) return language;
    }
    return QString::fromLatin1(kFallbackLanguage);
}

std::optional<QHash<QString, QString>> MessageTexts::load(const QString& language) {
    ensureResources();
    QFile file(kResourceDir + u'/' + language + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) return std::nullopt;
    QHash<QString, QString> texts;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) return std::nullopt;
        texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

MessageTexts::MessageTexts(const QString& language) : language_(language) {
    texts_ = load(language).value_or(QHash<QString, QString>());
    fallback_ = load(QString::fromLatin1(kFallbackLanguage)).value_or(QHash<QString, QString>());
}

std::optional<QString> MessageTexts::text(const QString& key) const {
    if (auto it = texts_.constFind(key); it != texts_.constEnd()) return *it;
    if (auto it = fallback_.constFind(key); it != fallback_.constEnd()) return *it;
    return std::nullopt;
}
