// Message texts by key in every language, the alerts that show them (through a
// recording display, so nothing blocks), and the system utilities.
#include "Alert.h"
#include "FieldFont.h"
#include "MacUiTestSupport.h"
#include "MessageBoxDisplay.h"
#include "MessageTexts.h"
#include "OSXUtil.h"
#include "QStringPrinter.h"
#include "RecordingAlertDisplay.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <gtest/gtest.h>
#ifdef FIX_HAVE_TEXTTOSPEECH
#include <QTextToSpeech>
#endif

namespace {

TEST(MessageTexts, EveryKeyHasATextInEveryLanguage) {
    const QStringList languages = MessageTexts::languages();
    ASSERT_TRUE(languages.contains(QStringLiteral("en")));
    ASSERT_GE(languages.size(), 2) << "English and at least one more language";
    const QSet<QString> known(MessageTexts::keys().begin(), MessageTexts::keys().end());
    for (const QString& language : languages) {
        const auto texts = MessageTexts::load(language);
        ASSERT_TRUE(texts.has_value()) << language.toStdString() << ": no compiled translation";
        for (const QString& key : MessageTexts::keys())
            EXPECT_FALSE(texts->value(key).trimmed().isEmpty())
                << language.toStdString() << " lacks " << key.toStdString();
        for (auto it = texts->begin(); it != texts->end(); ++it)
            EXPECT_TRUE(known.contains(it.key()))
                << language.toStdString()
                << " has a key nobody asks for: " << it.key().toStdString();
    }
}

TEST(MessageTexts, LanguageFollowsTheLocale) {
    const struct {
        const char* locale;
        const char* expected;
    } rows[] = {
        {"de_DE", "de"}, {"de_CH", "de"}, {"en_US", "en"}, {"ja_JP", "en"}, {"C", "en"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MessageTexts::languageFor(QLocale(QString::fromLatin1(row.locale))),
                  QString::fromLatin1(row.expected))
            << row.locale;
}

TEST(MessageTexts, UnknownLanguageFallsBackToEnglishAndUnknownKeyHasNoText) {
    const MessageTexts texts(QStringLiteral("xx"));
    const MessageTexts english(QStringLiteral("en"));
    EXPECT_EQ(texts.text(QStringLiteral("NSNoGPS")), english.text(QStringLiteral("NSNoGPS")));
    EXPECT_TRUE(english.text(QStringLiteral("NSNoGPS")).has_value());
    EXPECT_FALSE(english.text(QStringLiteral("NSNoSuchKey")).has_value());
    EXPECT_FALSE(MessageTexts::load(QStringLiteral("xx")).has_value());
}

class AlertTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testApp();
        previous_ = Alert::setDisplay(&display_);
        Alert::setLanguage(QStringLiteral("en"));
    }
    void TearDown() override {
        Alert::setDisplay(previous_);
        Alert::setLanguage(QString());
    }
    static QString en(const char* key) {
        return MessageTexts(QStringLiteral("en"))
            .text(QString::fromLatin1(key))
            .value_or(QString());
    }

    RecordingAlertDisplay display_;
    AlertDisplay* previous_ = nullptr;
};

TEST_F(AlertTest, MessagePanelHasTheProgramsNameAndOneButton) {
    Alert::showMessageWithKey(QStringLiteral("NSNoGPS"));
    ASSERT_EQ(display_.shown.size(), 1u);
    const auto& shown = display_.shown[0];
    EXPECT_EQ(shown.kind, QStringLiteral("panel"));
    EXPECT_EQ(shown.title, en("CFBundleName"));
    EXPECT_EQ(shown.message, en("NSNoGPS"));
    EXPECT_EQ(shown.buttons, QStringList{en("NSOK")});
}

TEST_F(AlertTest, AKeyWithoutTextShowsNothing) {
    Alert::showMessageWithKey(QStringLiteral("NSNoSuchKey"));
    Alert::showMessageWithKey(nullptr, QStringLiteral("NSNoSuchKey"));
    EXPECT_TRUE(display_.shown.empty());
    EXPECT_FALSE(Alert::localizedStringWithKey(QStringLiteral("NSNoSuchKey")).has_value());
}

TEST_F(AlertTest, SheetCarriesTheTextAndTheInformativeLine) {
    QWidget window;
    Alert::showMessageWithKey(&window, QStringLiteral("NSUnableToOpenPort"),
                              QStringLiteral("/dev/ttyUSB0"));
    ASSERT_EQ(display_.shown.size(), 1u);
    const auto& shown = display_.shown[0];
    EXPECT_EQ(shown.kind, QStringLiteral("sheet"));
    EXPECT_EQ(shown.window, &window);
    EXPECT_EQ(shown.message, en("NSUnableToOpenPort"));
    EXPECT_EQ(shown.informative, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(shown.buttons, QStringList{en("NSOK")});
}

TEST_F(AlertTest, SaveAndDeletePromptsAnswerTheDefaultButtonOnly) {
    const struct {
        const char* legend;
        bool (*prompt)(const QString&);
        const char* key;
        bool userPressesDefault;
        bool expected;
        QStringList buttons;
    } rows[] = {
        {"save, default",
         &Alert::showSave,
         "NSNoGPS",
         true,
         true,
         {en("NSSave"), en("NSDontSave")}},
        {"save, alternate",
         &Alert::showSave,
         "NSNoGPS",
         false,
         false,
         {en("NSSave"), en("NSDontSave")}},
        {"delete, default",
         &Alert::showDelete,
         "NSNoGPS",
         true,
         true,
         {en("NSDelete"), en("NSDontDelete")}},
        {"save, key without text", &Alert::showSave, "NSNoSuchKey", true, false, {}},
        {"delete, key without text", &Alert::showDelete, "NSNoSuchKey", true, false, {}},
    };
    for (const auto& row : rows) {
        display_.shown.clear();
        display_.answer = row.userPressesDefault;
        EXPECT_EQ(row.prompt(QString::fromLatin1(row.key)), row.expected) << row.legend;
        if (row.buttons.isEmpty()) {
            EXPECT_TRUE(display_.shown.empty()) << row.legend << ": asked without a text";
        } else {
            ASSERT_EQ(display_.shown.size(), 1u) << row.legend;
            EXPECT_EQ(display_.shown[0].buttons, row.buttons) << row.legend;
            EXPECT_EQ(display_.shown[0].title, en("CFBundleName")) << row.legend;
        }
    }
}

TEST_F(AlertTest, TextsFollowTheChosenLanguage) {
    Alert::setLanguage(QStringLiteral("de"));
    EXPECT_EQ(Alert::language(), QStringLiteral("de"));
    EXPECT_EQ(Alert::localizedStringWithKey(QStringLiteral("NSSave")), QStringLiteral("Speichern"));
    Alert::showMessageWithKey(QStringLiteral("NSCorruptSettings"));
    ASSERT_EQ(display_.panelMessages().size(), 1);
    EXPECT_NE(display_.panelMessages()[0], en("NSCorruptSettings"));
}

TEST_F(AlertTest, SpeechAnswersWhetherItCanSpeak) {
    // A message is spoken exactly when Qt lists a speech engine on this machine
    // (none when the program is built without speech); a key without text is
    // never spoken.
#ifdef FIX_HAVE_TEXTTOSPEECH
    const bool engine = !QTextToSpeech::availableEngines().isEmpty();
#else
    const bool engine = false;
#endif
    EXPECT_EQ(Alert::speechAvailable(), engine);
    EXPECT_EQ(Alert::speakMessageWithKey(QStringLiteral("NSNoGPS")), engine);
    EXPECT_FALSE(Alert::speakMessageWithKey(QStringLiteral("NSNoSuchKey")));
}

TEST_F(AlertTest, BeepGoesToTheDisplay) {
    Alert::beep();
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].kind, QStringLiteral("beep"));
}

// The real sheets: a warning repeated while its sheet is still open (the
// no-position warning every 90 s with the receiver silent) stays one sheet; a
// different text, another window or a sheet dismissed before opens a new one.
TEST(MessageBoxDisplay, ARepeatedSheetStaysOneWhileItIsOpen) {
    testApp();
    MessageBoxDisplay display;
    QWidget window;
    QWidget otherWindow;
    window.show();
    otherWindow.show();
    const auto openSheets = [](QWidget& w) {
        QList<QMessageBox*> open;
        for (QMessageBox* box : w.findChildren<QMessageBox*>())
            if (box->isVisible()) open << box;
        return open;
    };
    const QString noPosition = QStringLiteral("No position data");

    for (int i = 0; i < 3; ++i)
        display.showSheet(&window, noPosition, QString(), "OK");
    ASSERT_EQ(openSheets(window).size(), 1);
    QMessageBox* first = openSheets(window).front();

    const struct {
        const char* legend;
        QWidget* window;
        QString message;
        QString informative;
    } others[] = {
        {"another text", &window, QStringLiteral("Unable to open port"), QString()},
        {"another informative line", &window, noPosition, QStringLiteral("/dev/ttyUSB0")},
        {"another window", &otherWindow, noPosition, QString()},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.legend);
        const qsizetype before = openSheets(*other.window).size();
        display.showSheet(other.window, other.message, other.informative, "OK");
        EXPECT_EQ(openSheets(*other.window).size(), before + 1);
    }

    // Answered: the next warning opens a sheet again.
    first->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qsizetype before = openSheets(window).size();
    display.showSheet(&window, noPosition, QString(), "OK");
    const QList<QMessageBox*> after = openSheets(window);
    EXPECT_EQ(after.size(), before + 1);
    int withText = 0;
    for (QMessageBox* box : after)
        if (box->text() == noPosition && box->informativeText().isEmpty()) ++withText;
    EXPECT_EQ(withText, 1);
}

TEST(OSXUtil, SmallMachineRules) {
    EXPECT_TRUE(OSXUtil::isSmallMemory(268435455u));
    EXPECT_FALSE(OSXUtil::isSmallMemory(268435456u));
    EXPECT_FALSE(OSXUtil::isSmallScreen(QSize(1024, 768)));
    EXPECT_TRUE(OSXUtil::isSmallScreen(QSize(1024, 767)));
    EXPECT_TRUE(OSXUtil::isSmallScreen(QSize(1023, 768)));
    EXPECT_FALSE(OSXUtil::isSmallScreen(QSize(1920, 1080)));
}

TEST(OSXUtil, SystemQueriesReadTheMachine) {
    const auto bytes = OSXUtil::physicalMemory();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 16u * 1024 * 1024);
    EXPECT_EQ(OSXUtil::hasRAM(), OSXUtil::isSmallMemory(*bytes));
    EXPECT_TRUE(OSXUtil::isOSXTenDotThree());
    EXPECT_TRUE(OSXUtil::isOSXTenDotFour());
}

// A field remembers its last fit and measures only the new text while the
// sample bounds the size. Each text in turn must end in the font a field fitted
// afresh gets: a wider text shrinks it, and a narrow one gives the size back.
TEST(FieldFont, RefitAfterEachNewTextEqualsAFreshFit) {
    testApp();
    const QString sample = QStringLiteral("000.0");
    QLineEdit field;
    field.resize(260, 44);
    FieldFont::setWidestText(&field, sample);
    const char* texts[] = {"1.5", "22.5", "1234567890123", "1.5", "", "88888888", "0.0"};
    int roomy = 0;
    int wide = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        field.setText(QString::fromLatin1(text));
        FieldFont::fit(&field);
        QLineEdit fresh;
        fresh.resize(field.size());
        FieldFont::setWidestText(&fresh, sample);
        fresh.setText(QString::fromLatin1(text));
        FieldFont::fit(&fresh);
        EXPECT_EQ(field.font().pixelSize(), fresh.font().pixelSize());
        if (QByteArray(text) == "1.5") roomy = field.font().pixelSize();
        if (QByteArray(text) == "1234567890123") wide = field.font().pixelSize();
    }
    EXPECT_EQ(roomy, 44 - 8) << "the sample fits at the field's height";
    EXPECT_LT(wide, roomy) << "the thirteen digits cannot fit at the sample's size";
}

TEST(OSXUtil, FieldFontFitsTheFieldHeight) {
    testApp();
    QLineEdit field;
    field.resize(120, 24);
    OSXUtil::sizeTextforControl(&field);
    EXPECT_DOUBLE_EQ(field.font().pointSizeF(), 16.0);
    EXPECT_TRUE(field.font().bold());

    // Too low for any text: the font stays as it was.
    QLineEdit low;
    low.resize(120, 8);
    const QFont before = low.font();
    OSXUtil::sizeTextforControl(&low);
    EXPECT_EQ(low.font(), before);
    OSXUtil::sizeTextforControl(nullptr);
}

} // namespace
