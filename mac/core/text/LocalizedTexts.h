#pragma once
// fixwatch's display texts in the chosen language: the one table of texts the
// window, its alerts and the headless decoder look keys up in. QtCore only.
#include "GPSOutlets.h"

#include <QString>
#include <optional>

class LocalizedTexts : public GPSTextsOutlet {
  public:
    // The text for the key in the chosen language (see MessageTexts), or
    // nothing when the key has no text.
    static std::optional<QString> lookUp(const QString& key);
    // Chooses the language of the texts; an empty language returns to the
    // locale's choice.
    static void setLanguage(const QString& language);
    static QString language();

    // The controller's texts: a key without a text gives a null string.
    QString localizedStringWithKey(const QString& key) const override {
        return lookUp(key).value_or(QString());
    }
};
