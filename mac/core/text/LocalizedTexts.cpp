#include "LocalizedTexts.h"

#include "MessageTexts.h"

#include <QLocale>
#include <memory>

namespace {

std::unique_ptr<MessageTexts>& currentTexts() {
    static std::unique_ptr<MessageTexts> texts;
    if (!texts)
        texts = std::make_unique<MessageTexts>(MessageTexts::languageFor(QLocale::system()));
    return texts;
}

} // namespace

std::optional<QString> LocalizedTexts::lookUp(const QString& key) {
    return currentTexts()->text(key);
}

void LocalizedTexts::setLanguage(const QString& language) {
    currentTexts() = std::make_unique<MessageTexts>(
        language.isEmpty() ? MessageTexts::languageFor(QLocale::system()) : language);
}

QString LocalizedTexts::language() {
    return currentTexts()->language();
}
