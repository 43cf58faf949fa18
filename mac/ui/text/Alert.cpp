#include "Alert.h"

#include "LocalizedTexts.h"
#include "MessageBoxDisplay.h"
#include "ProgramLanguage.h"

#include <QLocale>
#include <memory>

#ifdef FIX_HAVE_TEXTTOSPEECH
#include <QTextToSpeech>
#endif

namespace {

const QString kTitleKey = QStringLiteral("CFBundleName");
const QString kOkKey = QStringLiteral("NSOK");

AlertDisplay* defaultDisplay() {
    static MessageBoxDisplay boxes;
    return &boxes;
}

AlertDisplay*& currentDisplay() {
    static AlertDisplay* display = defaultDisplay();
    return display;
}

bool& quittingNow() {
    static bool quitting = false;
    return quitting;
}

} // namespace

std::optional<QString> Alert::localizedStringWithKey(const QString& key) {
    return LocalizedTexts::lookUp(key);
}

void Alert::showMessage(const QString& message) {
    const auto title = localizedStringWithKey(kTitleKey);
    const auto ok = localizedStringWithKey(kOkKey);
    if (!title || !ok || message.isNull() || quittingNow()) return;
    currentDisplay()->showPanel(*title, message, *ok);
}

void Alert::showMessageWithKey(const QString& key) {
    if (const auto text = localizedStringWithKey(key)) showMessage(*text);
}

void Alert::showMessageWithKey(QWidget* window, const QString& key,
                               const QString& informativeText) {
    const auto text = localizedStringWithKey(key);
    const auto ok = localizedStringWithKey(kOkKey);
    if (!text || !ok || quittingNow()) return;
    currentDisplay()->showSheet(window, *text, informativeText, *ok);
}

bool Alert::ask(const QString& key, const char* defaultKey, const char* alternateKey) {
    const auto title = localizedStringWithKey(kTitleKey);
    const auto text = localizedStringWithKey(key);
    const auto yes = localizedStringWithKey(QString::fromLatin1(defaultKey));
    const auto no = localizedStringWithKey(QString::fromLatin1(alternateKey));
    if (!title || !text || !yes || !no || quittingNow()) return false;
    return currentDisplay()->askPanel(*title, *text, *yes, *no);
}

bool Alert::confirmWithKey(const QString& key, const QString& argument,
                           const QString& informativeText) {
    const auto title = localizedStringWithKey(kTitleKey);
    const auto text = localizedStringWithKey(key);
    const auto yes = localizedStringWithKey(QStringLiteral("NSYes"));
    const auto no = localizedStringWithKey(QStringLiteral("NSNo"));
    if (!title || !text || !yes || !no || quittingNow()) return false;
    return currentDisplay()->confirmPanel(*title, text->arg(argument), informativeText, *yes, *no);
}

bool Alert::showSave(const QString& key) {
    return ask(key, "NSSave", "NSDontSave");
}

bool Alert::showDelete(const QString& key) {
    return ask(key, "NSDelete", "NSDontDelete");
}

#ifdef FIX_HAVE_TEXTTOSPEECH
namespace {
// One synthesizer for the program, made on first use with the default voice;
// it keeps speaking after speakMessageWithKey() returns.
QTextToSpeech* speaker() {
    static QTextToSpeech* tts =
        QTextToSpeech::availableEngines().isEmpty() ? nullptr : new QTextToSpeech();
    return tts && tts->state() != QTextToSpeech::BackendError ? tts : nullptr;
}
} // namespace

bool Alert::speechAvailable() {
    return speaker() != nullptr;
}

bool Alert::speakMessageWithKey(const QString& key) {
    const auto text = localizedStringWithKey(key);
    QTextToSpeech* tts = speaker();
    if (!text || !tts) return false;
    tts->say(*text);
    return true;
}
#else
// Built without Qt TextToSpeech: the program answers that it cannot speak.
bool Alert::speechAvailable() {
    return false;
}

bool Alert::speakMessageWithKey(const QString&) {
    return false;
}
#endif

void Alert::beep() {
    currentDisplay()->beep();
}

void Alert::setQuitting(bool quitting) {
    quittingNow() = quitting;
    if (quitting) currentDisplay()->closePanels();
}

bool Alert::quitting() {
    return quittingNow();
}

AlertDisplay* Alert::setDisplay(AlertDisplay* display) {
    AlertDisplay* previous = currentDisplay();
    currentDisplay() = display ? display : defaultDisplay();
    return previous;
}

void Alert::setLanguage(const QString& language) {
    LocalizedTexts::setLanguage(language);
    ProgramLanguage::install(LocalizedTexts::language());
}

QString Alert::language() {
    return LocalizedTexts::language();
}
