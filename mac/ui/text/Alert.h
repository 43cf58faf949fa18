#pragma once
// Message texts by key, and the alerts that show them. Class operations only;
// everything runs on the user-interface thread.
#include <QString>
#include <optional>

class AlertDisplay;
class QWidget;

class Alert {
  public:
    Alert() = delete;

    // The text for the key in the chosen language (see LocalizedTexts), or
    // nothing when the key has no text.
    static std::optional<QString> localizedStringWithKey(const QString& key);

    // An application-modal panel titled with the program's name and one "NSOK"
    // button; returns when dismissed. Shows nothing when a text is missing.
    static void showMessage(const QString& message);
    // showMessage() with the text for the key; nothing when the key has no text.
    static void showMessageWithKey(const QString& key);
    // A sheet on the window with the text for the key and an optional second,
    // informative line (the port name of a failed open); returns at once.
    static void showMessageWithKey(QWidget* window, const QString& key,
                                   const QString& informativeText = QString());
    // Two-button prompts: true only when the default ("NSSave" / "NSDelete")
    // button was pressed; false without asking when a text is missing.
    static bool showSave(const QString& key);
    static bool showDelete(const QString& key);
    // A question with "NSYes" and "NSNo", No the default: the text for the key
    // with %1 replaced by `argument`, and an informative line. True only when
    // Yes was pressed; false without asking when a text is missing.
    static bool confirmWithKey(const QString& key, const QString& argument,
                               const QString& informativeText);
    // Starts speaking the text for the key and returns at once. False when
    // speech is unavailable on this system (no speech engine) or the key has
    // no text.
    static bool speakMessageWithKey(const QString& key);
    static bool speechAvailable();
    // The system beep.
    static void beep();
    // The program quits (a signal): the panels open now return at once, as
    // dismissed, the sheets go, and no panel or sheet is shown any more (a
    // question is refused without asking). False shows them again (tests).
    static void setQuitting(bool quitting);
    static bool quitting();

    // Replaces how alerts are shown (for tests); nullptr restores the message
    // boxes. Returns the display in use before. The display is not owned.
    static AlertDisplay* setDisplay(AlertDisplay* display);
    // Chooses the language of the texts, and of the whole program where there is
    // an application (see ProgramLanguage); an empty language returns to the
    // locale's choice. Widgets made before keep the texts they were made with.
    static void setLanguage(const QString& language);
    static QString language();

  private:
    static bool ask(const QString& key, const char* defaultKey, const char* alternateKey);
};
