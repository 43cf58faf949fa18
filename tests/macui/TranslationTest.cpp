// fixwatch's translations. The German translation source holds every text of
// fixwatch's code and window layouts as lupdate finds them now, each with a
// finished translation that keeps the placeholders and the menu mnemonic; the
// translation compiled into the program answers each of them; and the window
// built in German (its layouts, menus, drawers and splash) shows no text that
// is not German.
#include "Alert.h"
#include "AppTestSupport.h"
#include "MainWindow.h"
#include "MessageTexts.h"
#include "MonitorPanel.h"
#include "NSSatelliteView.h"
#include "ProgramLanguage.h"
#include "QStringPrinter.h"
#include "SatellitePanel.h"
#include "SettingsDrawer.h"
#include "ui_main.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kGermanTs = QStringLiteral(FIX_TRANSLATIONS_DIR "/fixwatch_de.ts");

// One message of a .ts file.
struct TsMessage {
    QString context;
    QString source;
    QString comment; // the disambiguation (the key of a message text)
    QString translation;
    bool finished = false;

    QString id() const { return context + u'|' + source + u'|' + comment; }
    std::string legend() const { return (context + u' ' + source).toStdString(); }
};

std::vector<TsMessage> ReadTs(const QString& path, QString* error) {
    std::vector<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            TsMessage message;
            message.context = context;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    message.source = xml.readElementText();
                } else if (xml.name() == u"comment") {
                    message.comment = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    // "unfinished", "vanished" and "obsolete" are not translations in use.
                    message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                    message.translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages.push_back(message);
        }
    }
    if (xml.hasError()) *error = path + QStringLiteral(": ") + xml.errorString();
    return messages;
}

// The German .ts as lupdate makes it from fixwatch's sources now, keeping the
// translations it has: a copy is updated, never the file of the source tree.
// These are the options of the update_translations target.
std::vector<TsMessage> UpdatedGermanTs(QString* error) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("fixwatch_de.ts"));
    if (!dir.isValid() || !QFile::copy(kGermanTs, copy)) {
        *error = QStringLiteral("cannot copy ") + kGermanTs;
        return {};
    }
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(FIX_LUPDATE),
                  {"-locations", "none", "-no-obsolete", "-extensions", "cpp,h,ui",
                   QStringLiteral(FIX_MAC_SOURCE_DIR), "-ts", copy});
    if (!lupdate.waitForFinished(60000) || lupdate.exitStatus() != QProcess::NormalExit ||
        lupdate.exitCode() != 0) {
        *error = QStringLiteral("lupdate failed: ") + QString::fromLocal8Bit(lupdate.readAll());
        return {};
    }
    return ReadTs(copy, error);
}

TEST(GermanTranslation, HoldsEveryTextOfTheSourcesFinished) {
    QString error;
    const std::vector<TsMessage> committed = ReadTs(kGermanTs, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const std::vector<TsMessage> current = UpdatedGermanTs(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // More than the message keys: the layouts, menus and drawers are in it.
    ASSERT_GT(current.size(), std::size_t(MessageTexts::keys().size()));
    for (const char* form : {"MainWindow", "SettingsDrawer", "MonitorPanel", "SplashPanel"}) {
        const bool found = std::any_of(current.begin(), current.end(), [&](const TsMessage& m) {
            return m.context == QLatin1String(form);
        });
        EXPECT_TRUE(found) << form << ": no text of this layout was found in the sources";
    }

    QSet<QString> inFile;
    for (const TsMessage& message : committed)
        inFile << message.id();
    QSet<QString> inSources;
    for (const TsMessage& message : current) {
        SCOPED_TRACE(message.legend());
        inSources << message.id();
        EXPECT_TRUE(inFile.contains(message.id()))
            << "a text of the sources is missing from " << kGermanTs.toStdString()
            << " (cmake --build build --target update_translations, then translate it)";
        EXPECT_TRUE(message.finished && !message.translation.trimmed().isEmpty())
            << "no finished German translation";
    }
    for (const TsMessage& message : committed)
        EXPECT_TRUE(inSources.contains(message.id()))
            << message.legend() << ": no source has this text any more (update_translations)";
}

// What a translation must keep of its source: each placeholder (%1, %2), and
// one mnemonic ("&Connect": Alt+C) where the source has one.
TEST(GermanTranslation, KeepsPlaceholdersAndMnemonics) {
    QString error;
    const std::vector<TsMessage> messages = ReadTs(kGermanTs, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(messages.empty());
    const QRegularExpression placeholder(QStringLiteral("%\\d"));
    const auto placeholders = [&](const QString& text) {
        QStringList found;
        for (const auto& match : placeholder.globalMatch(text))
            found << match.captured();
        found.sort();
        return found;
    };
    const QRegularExpression mnemonic(QStringLiteral("&(?!&)\\S"));
    for (const TsMessage& message : messages) {
        SCOPED_TRACE(message.legend());
        EXPECT_EQ(placeholders(message.translation), placeholders(message.source));
        const bool sourceHasOne = message.source.contains(mnemonic);
        EXPECT_EQ(message.translation.count(mnemonic), sourceHasOne ? 1 : 0);
    }
}

// The program's compiled German answers every message of the .ts with its
// translation: an unfinished one is left out (-nounfinished) and fails here too.
TEST(GermanTranslation, CompiledIntoTheProgramWithEveryMessage) {
    QString error;
    const std::vector<TsMessage> messages = ReadTs(kGermanTs, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(MessageTexts::languages().contains(QStringLiteral("de")));
    const std::unique_ptr<QTranslator> german = MessageTexts::translator(QStringLiteral("de"));
    ASSERT_NE(german, nullptr);
    for (const TsMessage& message : messages) {
        SCOPED_TRACE(message.legend());
        const QByteArray context = message.context.toUtf8();
        const QByteArray source = message.source.toUtf8();
        const QByteArray comment = message.comment.toUtf8();
        EXPECT_EQ(german->translate(context.constData(), source.constData(),
                                    message.comment.isEmpty() ? nullptr : comment.constData()),
                  message.translation);
    }
}

TEST(ProgramLanguage, InstallsTheChosenLanguageOrEnglish) {
    testApp();
    const struct {
        const char* legend;
        const char* language;
        bool installs;
        const char* latitude; // the main window's caption, as the application translates it
    } rows[] = {
        {"German", "de", true, "Breite"},
        {"English, the language of the sources", "en", false, "Latitude"},
        {"German again", "de", true, "Breite"},
        {"a language without a translation", "xx", false, "Latitude"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(ProgramLanguage::install(QString::fromLatin1(row.language)), row.installs);
        EXPECT_EQ(ProgramLanguage::installed(),
                  row.installs ? QString::fromLatin1(row.language) : QStringLiteral("en"));
        EXPECT_EQ(QCoreApplication::translate("MainWindow", "Latitude"),
                  QString::fromUtf8(row.latitude));
    }
    ProgramLanguage::install(QStringLiteral("en"));
}

// The program takes its language from the locale (LC_ALL, LANG, as Qt reads
// them): here the fix texts of the headless decoder, the same program and the
// same compiled translation as the window.
TEST(ProgramLanguage, FollowsTheLocaleOfTheProgram) {
    const QString capture = QStringLiteral(FIX_CORPUS_DIR "/skytraq.pgl");
    ASSERT_TRUE(QFile::exists(capture));
    const struct {
        const char* locale;
        const char* fix;
    } rows[] = {
        {"C.UTF-8", "\"fix\":\"Invalid-No Fix\""},
        {"de_DE.UTF-8", "\"fix\":\"Ungültig-Kein Fix\""},
        {"de_AT.UTF-8", "\"fix\":\"Ungültig-Kein Fix\""},
        {"ja_JP.UTF-8", "\"fix\":\"Invalid-No Fix\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(row.locale));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(row.locale));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(FIX_BINARY_DIR "/mac/ui/app/fixwatch"), {"--decode", capture});
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_TRUE(QString::fromUtf8(program.readAllStandardOutput())
                        .contains(QString::fromUtf8(row.fix)));
    }
}

// Every text a widget or action shows or announces, with where it is.
struct ShownText {
    std::string where;
    QString text;
};

void AddShown(std::vector<ShownText>& shown, const QObject* owner, const char* what,
              const QString& text) {
    if (text.isEmpty()) return;
    const QString name =
        owner->objectName().isEmpty() ? owner->metaObject()->className() : owner->objectName();
    shown.push_back({(name + u'.' + QLatin1String(what)).toStdString(), text});
}

std::vector<ShownText> ShownTexts(QWidget* window) {
    std::vector<ShownText> shown;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        AddShown(shown, widget, "windowTitle", widget->windowTitle());
        AddShown(shown, widget, "toolTip", widget->toolTip());
        AddShown(shown, widget, "statusTip", widget->statusTip());
        AddShown(shown, widget, "whatsThis", widget->whatsThis());
        AddShown(shown, widget, "accessibleName", widget->accessibleName());
        AddShown(shown, widget, "accessibleDescription", widget->accessibleDescription());
        if (auto* label = qobject_cast<QLabel*>(widget))
            AddShown(shown, label, "text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            AddShown(shown, button, "text", button->text());
        if (auto* menu = qobject_cast<QMenu*>(widget))
            AddShown(shown, menu, "title", menu->title());
        // The port list names devices, not words.
        if (auto* combo = qobject_cast<QComboBox*>(widget);
            combo && combo->objectName() != QLatin1String("portComboBox"))
            for (int i = 0; i < combo->count(); ++i)
                AddShown(shown, combo, "item", combo->itemText(i));
        for (QAction* action : widget->actions()) {
            AddShown(shown, action, "text", action->text());
            AddShown(shown, action, "statusTip", action->statusTip());
            AddShown(shown, action, "whatsThis", action->whatsThis());
        }
    }
    return shown;
}

class GermanWindowTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        Alert::setLanguage(QStringLiteral("de"));
    }
    void TearDown() override {
        AppFixture::TearDown();
        Alert::setLanguage(QString());
    }
};

TEST_F(GermanWindowTest, NoCaptionButtonOrMenuTextStaysEnglish) {
    QString error;
    const std::vector<TsMessage> messages = ReadTs(kGermanTs, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QSet<QString> german;
    // A translation with placeholders is shown filled in ("... Satelliten (Strg+2)").
    std::vector<QRegularExpression> filledIn;
    const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const TsMessage& message : messages) {
        if (!message.finished) continue;
        german << message.translation;
        if (!message.translation.contains(placeholder)) continue;
        QStringList pieces;
        for (const QString& piece : message.translation.split(placeholder))
            pieces << QRegularExpression::escape(piece);
        filledIn.emplace_back(
            QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".+"))));
    }
    const auto isGerman = [&](const QString& text) {
        return german.contains(text) ||
               std::any_of(filledIn.begin(), filledIn.end(),
                           [&](const QRegularExpression& re) { return re.match(text).hasMatch(); });
    };
    const QRegularExpression letter(QStringLiteral("\\p{L}"));

    FixwatchLayout& layout = make({QStringLiteral("/dev/ttyUSB0")});
    layout.awakeFromNib();
    ASSERT_FALSE(layout.terminating());
    for (Drawer* drawer : {&layout.settingsDrawerFrame(), &layout.satelliteDrawer(),
                           &layout.monitorDrawer(), &layout.splashDrawer()})
        drawer->open();

    const std::vector<ShownText> shown = ShownTexts(&layout.window());
    ASSERT_GT(shown.size(), 30u);
    for (const ShownText& item : shown)
        EXPECT_TRUE(isGerman(item.text) || !item.text.contains(letter))
            << item.where << " shows \"" << item.text.toStdString() << "\", not a German text";

    // A few by name, so that the walk above cannot miss them all.
    Ui::MainWindow& ui = layout.window().form();
    EXPECT_EQ(ui.latitudeLabelField->text(), QStringLiteral("Breite"));
    EXPECT_EQ(ui.drawersMenu->title(), QStringLiteral("&Schubladen"));
    EXPECT_EQ(ui.quitMenuItem->text(), QStringLiteral("&Beenden"));
    EXPECT_EQ(layout.settingsDrawer().unitsComboBox()->itemText(2), QStringLiteral("Seemeilen"));
    EXPECT_EQ(layout.monitorPanel().clearButton()->text(), QStringLiteral("Leeren"));
    // The satellite drawer paints its labels in German too.
    QStringList painted;
    for (const Primitive& primitive : layout.satellitePanel().satelliteView()->drawList())
        if (const auto* text = std::get_if<Text>(&primitive)) painted << text->text;
    // (No altitude came yet: the label stands alone.)
    EXPECT_TRUE(painted.filter(QRegularExpression(QStringLiteral("^Höhe( |$)"))).size() == 1)
        << painted.join(u'|').toStdString();
    EXPECT_TRUE(painted.filter(QStringLiteral("Altitude")).isEmpty());
    EXPECT_TRUE(painted.contains(QStringLiteral("kein Signal"))) << "the legend is translated too";
    // Key names in the menus come from Qt's own German (qt6-translations-l10n).
    EXPECT_EQ(ui.quitMenuItem->shortcut().toString(QKeySequence::NativeText),
              QStringLiteral("Strg+Q"))
        << "Qt's German translation is not loaded (scripts/deps installs it)";
}

} // namespace
