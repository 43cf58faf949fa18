#pragma once
// The language of the whole program: fixwatch's own translation (window
// layouts, menus, drawers) and Qt's (its standard dialogs, the context menu of
// a text view, key names such as "Strg" in menus) installed into the
// application, in place of those an earlier call installed. English, the
// language of the sources, needs no translation. User-interface thread only.
#include <QString>

class ProgramLanguage {
  public:
    ProgramLanguage() = delete;

    // Installs the translations for `language` ("de"). False when there is no
    // application yet or fixwatch has no translation for the language: the
    // program then shows its English texts.
    static bool install(const QString& language);
    // The language installed last; English before any call.
    static QString installed();
};
