/*
 * Keeps one process-wide record, in a function-local static, of the installed language and of the
 * two translators it owns: the program's own and Qt's. install takes both earlier translators out
 * of the application before loading new ones, so at most one pair is ever installed. installed
 * reads the language back from that record.
 */
#include "ProgramLanguage.h"

#include "MessageTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

struct Installed {
    QString language = QString::fromLatin1(MessageTexts::kFallbackLanguage);
    std::unique_ptr<QTranslator> own;
    std::unique_ptr<QTranslator> qt;
};

Installed& installedState() {
    static Installed state;
    return state;
}

void remove(std::unique_ptr<QTranslator>& translator) {
    if (!translator) return;
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

} // namespace

bool ProgramLanguage::install(const QString& language) {
    Installed& state = installedState();
    if (!QCoreApplication::instance()) return false;
    remove(state.own);
    remove(state.qt);
    // Reset first, so that a failed lookup below leaves the record at English, which matches the
    // texts the program then shows.
    state.language = QString::fromLatin1(MessageTexts::kFallbackLanguage);

    state.own = MessageTexts::translator(language);
    if (!state.own) return false;
    QCoreApplication::installTranslator(state.own.get());
    state.language = language;

    // Qt's own texts come with Qt (qt6-translations-l10n); without them its few
    // texts stay English and the rest of the program is translated all the same.
    auto qt = std::make_unique<QTranslator>();
    // For "de" this loads qtbase_de from Qt's translation directory. On failure state.qt stays
    // empty and install still answers true.
    if (qt->load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        state.qt = std::move(qt);
        QCoreApplication::installTranslator(state.qt.get());
    }
    return true;
}

QString ProgramLanguage::installed() {
    return installedState().language;
}
