#include "FixwatchLayout.h"

#include "AccuracyPanel.h"
#include "AlarmCenter.h"
#include "Alert.h"
#include "AppController.h"
#include "Drawer.h"
#include "FieldGrid.h"
#include "GPSAccuracyController.h"
#include "GPSHistoryController.h"
#include "GPSMonitorController.h"
#include "GPSSatelliteController.h"
#include "HistoryPanel.h"
#include "MainWindow.h"
#include "MonitorPanel.h"
#include "NSCompassView.h"
#include "NSDataReadyView.h"
#include "NSSatelliteView.h"
#include "SatellitePanel.h"
#include "SessionReport.h"
#include "SessionReportDialog.h"
#include "SettingsDrawer.h"
#include "SkyPickFilter.h"
#include "SplashController.h"
#include "SplashPanel.h"
#include "Workspace.h"
#include "ui_main.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>

namespace {
QString lookUp(const QString& key) {
    return Alert::localizedStringWithKey(key).value_or(QString());
}

// Every fix description the controller can show, in the language in use:
// quality, mode and type, or quality and type without a fix.
QStringList fixTexts() {
    QStringList texts;
    const QString dash = QStringLiteral("-");
    for (const char* quality : {"NSGPS", "NSDGPS"})
        for (const char* mode : {"NSAutomatic", "NSManual"})
            for (const char* type : {"NS2D", "NS3D"})
                texts << lookUp(QLatin1String(quality)) + dash + lookUp(QLatin1String(mode)) +
                             dash + lookUp(QLatin1String(type));
    texts << lookUp(QStringLiteral("NSInvalid")) + dash + lookUp(QStringLiteral("NSNoFix"));
    return texts;
}

// The widest texts of the value fields, in digits of equal width: the fonts
// then stay put while the values change. The time, position, course and speed
// share their samples, so that they show at one size.
void arrangeFields(Ui::MainWindow& ui) {
    const QStringList numbers{QStringLiteral("00:00:00"),    QStringLiteral("00º00.00'N"),
                              QStringLiteral("000º00.00'W"), QStringLiteral("000º TRUE"),
                              QStringLiteral("000.0 MPH"),   QStringLiteral("000.0 KM/H"),
                              QStringLiteral("000.0 KNOTS")};
    FieldGrid::arrange(ui.fieldLayout, {{ui.utcLabelField, ui.utcField, numbers},
                                        {ui.latitudeLabelField, ui.latitudeField, numbers},
                                        {ui.longitudeLabelField, ui.longitudeField, numbers},
                                        {ui.cogLabelField, ui.cogField, numbers},
                                        {ui.sogLabelField, ui.sogField, numbers},
                                        {ui.fixLabelField, ui.fixField, fixTexts()}});
}

} // namespace

FixwatchLayout::FixwatchLayout(FixwatchLayoutOptions options) : options_(std::move(options)) {
    if (!options_.workspace) {
        ownWorkspace_ = std::make_unique<SystemWorkspace>();
        options_.workspace = ownWorkspace_.get();
    }

    window_ = std::make_unique<MainWindow>();
    Ui::MainWindow& ui = window_->form();
    arrangeFields(ui);

    // The drawers: settings above the window, Helmaro on its left, the
    // satellites on its right and the monitor below, so that all can be open.
    settingsPanel_ = new SettingsDrawer;
    settingsDrawer_ = new Drawer(window_.get(), Drawer::Edge::Top);
    settingsDrawer_->setContent(settingsPanel_);
    // It opens by itself only to ask for a port: the keys go there at once.
    settingsDrawer_->setTakesFocusWhenShown(true);
    splashPanel_ = new SplashPanel;
    splashPanel_->hide();
    splashDrawer_ = new Drawer(window_.get(), Drawer::Edge::Left);
    splashDrawer_->setContent(splashPanel_);
    satellitePanel_ = new SatellitePanel;
    satellitePanel_->hide();
    satelliteDrawer_ = new Drawer(window_.get(), Drawer::Edge::Right);
    satelliteDrawer_->setContent(satellitePanel_);
    monitorPanel_ = new MonitorPanel;
    monitorPanel_->hide();
    monitorDrawer_ = new Drawer(window_.get(), Drawer::Edge::Bottom);
    monitorDrawer_->setContent(monitorPanel_);
    // The accuracy drawer shares the left edge with Helmaro's: opening one
    // closes the other (see wire()).
    accuracyPanel_ = new AccuracyPanel;
    accuracyPanel_->hide();
    accuracyDrawer_ = new Drawer(window_.get(), Drawer::Edge::Left);
    accuracyDrawer_->setContent(accuracyPanel_);
    // The history drawer is the third on the left edge (see wire()).
    historyPanel_ = new HistoryPanel;
    historyPanel_->hide();
    historyDrawer_ = new Drawer(window_.get(), Drawer::Edge::Left);
    historyDrawer_->setContent(historyPanel_);

    settingsController_ =
        options_.listPorts
            ? std::make_unique<GPSSettingsController>(settingsPanel_, options_.listPorts)
            : std::make_unique<GPSSettingsController>(settingsPanel_);
    settingsController_->setTerminator([this] { terminate(); });

    satelliteController_ = std::make_unique<GPSSatelliteController>();
    satelliteController_->setOutlets(satellitePanel_, satellitePanel_->satelliteView());
    satellitePanel_->satelliteView()->setTextLookup(lookUp);
    satelliteController_->setTableModel(satellitePanel_->tableModel());
    // Ctrl+T switches the satellite drawer's view from the window too.
    window_->addAction(satellitePanel_->tableAction());

    monitorController_ = std::make_unique<GPSMonitorController>();
    monitorController_->setOutlets(monitorPanel_, monitorPanel_, monitorPanel_->monitorTextView(),
                                   monitorPanel_->startButton(), monitorPanel_->clearButton());
    monitorController_->setTextLookup(lookUp);

    splashController_ = std::make_unique<SplashController>(*options_.workspace);
    splashController_->setOutlets(splashPanel_, splashPanel_->splashImageView());
    splashController_->setTerminator([this] { terminate(); });

    accuracyController_ = std::make_unique<GPSAccuracyController>();
    accuracyController_->setOutlets(accuracyPanel_);
    accuracyController_->setTextLookup(lookUp);

    historyController_ = std::make_unique<GPSHistoryController>();
    historyController_->setOutlets(historyPanel_);
    historyController_->setTextLookup(lookUp);
    // A click on a satellite's label in the sky plot picks it for the history.
    new SkyPickFilter(satellitePanel_->satelliteView(),
                      [this](std::optional<GPSPickedSatellite> picked) {
                          if (historyController_) historyController_->setPicked(picked);
                      });

    // The window, its views and the drawer controllers are the controller's
    // outlets themselves.
    const GPSOutlets outlets{.gpsWindow = *window_,
                             .sogFormatter = *window_,
                             .dataReadyView = *ui.dataReadyView,
                             .compassView = *ui.compassView,
                             .gpsSettingsController = *settingsController_,
                             .gpsSatelliteController = *satelliteController_,
                             .gpsMonitorController = *monitorController_,
                             .texts = texts_};
    gpsController_ = std::make_unique<GPSController>(outlets, options_.timing);
    window_->setWindowDelegate(gpsController_.get());
    gpsController_->setAccuracyOutlet(accuracyController_.get());
    gpsController_->setHistoryOutlet(historyController_.get());
    sessionReport_ = std::make_unique<SessionReport>();
    alarmCenter_ = std::make_unique<AlarmCenter>(*gpsController_, window_->form().dataReadyView);
    gpsController_->setLineObserver(
        [report = sessionReport_.get(), alarms = alarmCenter_.get()](std::string_view line) {
            report->addSentence(line);
            alarms->observe(line);
        });

    appController_ =
        std::make_unique<AppController>(gpsController_.get(), settingsController_.get());
    wire();
    describeControls();
}

FixwatchLayout::~FixwatchLayout() {
    // The reader thread stops before any outlet it reaches goes away.
    window_->setWindowDelegate(nullptr);
    gpsController_->stopReader();
    gpsController_->setAccuracyOutlet(nullptr);
    gpsController_->setHistoryOutlet(nullptr);
}

void FixwatchLayout::wire() {
    Ui::MainWindow& ui = window_->form();
    GPSController* gps = gpsController_.get();

    QObject::connect(ui.gpsConnectMenuItem, &QAction::triggered, gps,
                     [gps] { gps->onGPSConnect(); });
    // Ends the link, and stops a receiver that went away from being reopened
    // on its return, until the next Connect.
    QObject::connect(ui.gpsDisconnectMenuItem, &QAction::triggered, gps,
                     [gps] { gps->closeConnection(); });
    QObject::connect(ui.gpsMenu, &QMenu::aboutToShow, gps, [this] { validateMenuItems(); });
    // GPS > Session Report, after Disconnect.
    sessionReportMenuItem_ = new QAction(
        QCoreApplication::translate("FixwatchLayout", "Session Report..."), window_.get());
    sessionReportMenuItem_->setObjectName(QStringLiteral("sessionReportMenuItem"));
    sessionReportMenuItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    {
        const QList<QAction*> gpsItems = ui.gpsMenu->actions();
        const qsizetype at = gpsItems.indexOf(ui.gpsDisconnectMenuItem);
        ui.gpsMenu->insertAction(at >= 0 && at + 1 < gpsItems.size() ? gpsItems[at + 1] : nullptr,
                                 sessionReportMenuItem_);
    }
    QObject::connect(sessionReportMenuItem_, &QAction::triggered, window_.get(), [this] {
        if (!sessionReportDialog_) sessionReportDialog_ = new SessionReportDialog(window_.get());
        sessionReportDialog_->present(sessionReport_->figures());
    });
    QObject::connect(ui.quitMenuItem, &QAction::triggered, gps, [this] { terminate(); });
    QObject::connect(settingsController_.get(), &GPSSettingsController::settingsChanged, gps,
                     [gps] { gps->onGPSSettingsChange(); });
    MainWindow* window = window_.get();
    QObject::connect(settingsController_.get(), &GPSSettingsController::positionFormatChanged,
                     window,
                     [window](GPSPositionFormat format) { window->setPositionFormat(format); });

    const std::pair<QAbstractButton*, Drawer*> buttons[] = {{ui.satellitesButton, satelliteDrawer_},
                                                            {ui.settingsButton, settingsDrawer_},
                                                            {ui.monitorButton, monitorDrawer_}};
    for (const auto& [button, drawer] : buttons)
        QObject::connect(button, &QAbstractButton::clicked, drawer, &Drawer::toggle);
    const std::pair<QAction*, Drawer*> items[] = {
        {ui.settingsMenuItem, settingsDrawer_}, {ui.satellitesMenuItem, satelliteDrawer_},
        {ui.monitorMenuItem, monitorDrawer_},   {ui.splashMenuItem, splashDrawer_},
        {ui.accuracyMenuItem, accuracyDrawer_}, {ui.historyMenuItem, historyDrawer_}};
    for (const auto& [item, drawer] : items)
        QObject::connect(item, &QAction::triggered, drawer, &Drawer::toggle);
    // Two drawers on one edge would cover each other: the one opened last stays.
    QObject::connect(accuracyDrawer_, &Drawer::openChanged, splashDrawer_, [this](bool open) {
        if (open) splashDrawer_->close();
    });
    QObject::connect(splashDrawer_, &Drawer::openChanged, accuracyDrawer_, [this](bool open) {
        if (open) accuracyDrawer_->close();
    });
    // The accuracy drawer and the satellites drawer on either side of the
    // window: where the screen is too narrow for both at their smallest (a
    // 1366-pixel laptop screen), the one opened last stays, so that neither
    // is cut at the screen's edge.
    const auto closeWhenNoRoom = [this](Drawer* opened, Drawer* other) {
        QObject::connect(opened, &Drawer::openChanged, other, [this, opened, other](bool open) {
            if (!open || !other->isOpen() || !window_->screen()) return;
            const int need = window_->frameGeometry().width() +
                             opened->layout()->minimumSize().width() +
                             other->layout()->minimumSize().width();
            if (need > window_->screen()->availableGeometry().width()) other->close();
        });
    };
    closeWhenNoRoom(accuracyDrawer_, satelliteDrawer_);
    closeWhenNoRoom(satelliteDrawer_, accuracyDrawer_);
    // The history drawer: the one opened last of the three left drawers stays,
    // and its charts are built when it opens (a closed drawer only collects).
    QObject::connect(historyDrawer_, &Drawer::openChanged, splashDrawer_, [this](bool open) {
        if (!open) return;
        splashDrawer_->close();
        accuracyDrawer_->close();
        historyController_->showHistory();
    });
    for (Drawer* other : {splashDrawer_, accuracyDrawer_})
        QObject::connect(other, &Drawer::openChanged, historyDrawer_, [this](bool open) {
            if (open) historyDrawer_->close();
        });

    SplashController* splash = splashController_.get();
    QObject::connect(splashPanel_->helmaroButton(), &QAbstractButton::clicked, splash,
                     [splash] { splash->onHelmaro(); });
    QObject::connect(splashPanel_->learnMoreButton(), &QAbstractButton::clicked, splash,
                     [splash] { splash->onLearnMore(); });
}

// Names and descriptions for assistive technology. The value fields are named
// by their captions (a label's buddy names a field); the painted views say what
// they show themselves, from the same text table.
void FixwatchLayout::describeControls() {
    Ui::MainWindow& ui = window_->form();
    const std::pair<QLabel*, QWidget*> captions[] = {{ui.utcLabelField, ui.utcField},
                                                     {ui.latitudeLabelField, ui.latitudeField},
                                                     {ui.longitudeLabelField, ui.longitudeField},
                                                     {ui.cogLabelField, ui.cogField},
                                                     {ui.sogLabelField, ui.sogField},
                                                     {ui.fixLabelField, ui.fixField}};
    for (const auto& [caption, field] : captions)
        caption->setBuddy(field);
    ui.compassView->setTextLookup(lookUp);
    ui.dataReadyView->setTextLookup(lookUp);

    // Each drawer button says which drawer it opens and its key, as the
    // Drawers menu shows it.
    const std::pair<QAbstractButton*, QAction*> buttons[] = {
        {ui.satellitesButton, ui.satellitesMenuItem},
        {ui.settingsButton, ui.settingsMenuItem},
        {ui.monitorButton, ui.monitorMenuItem}};
    for (const auto& [button, item] : buttons) {
        const QString help =
            lookUp(QStringLiteral("NSAXDrawerButton"))
                .arg(button->text(), item->shortcut().toString(QKeySequence::NativeText));
        button->setToolTip(help);
        button->setAccessibleDescription(help);
    }

    const std::pair<QWidget*, const char*> helps[] = {
        {settingsPanel_->typeComboBox(), "NSAXTypeHelp"},
        {settingsPanel_->rateComboBox(), "NSAXRateHelp"},
        {settingsPanel_->portComboBox(), "NSAXPortHelp"},
        {settingsPanel_->unitsComboBox(), "NSAXUnitsHelp"},
        {settingsPanel_->positionFormatComboBox(), "NSAXPositionFormatHelp"},
        {monitorPanel_->startButton(), "NSAXMonitorStartHelp"},
        {monitorPanel_->clearButton(), "NSAXMonitorClearHelp"},
        {splashPanel_->helmaroButton(), "NSAXSplashHelp"},
        {splashPanel_->learnMoreButton(), "NSAXSplashHelp"},
        {ui.utcField, "NSAXUtcHelp"},
        {ui.latitudeField, "NSAXLatitudeHelp"},
        {ui.longitudeField, "NSAXLongitudeHelp"},
        {ui.cogField, "NSAXCourseHelp"},
        {ui.sogField, "NSAXSpeedHelp"},
        {ui.fixField, "NSAXFixHelp"},
        {monitorPanel_->monitorTextView(), "NSAXMonitorTextHelp"},
        {splashPanel_->splashImageView(), "NSAXSplashPictureHelp"}};
    for (const auto& [widget, key] : helps)
        widget->setAccessibleDescription(lookUp(QString::fromLatin1(key)));
    monitorPanel_->monitorTextView()->setAccessibleName(lookUp(QStringLiteral("NSAXMonitorText")));
    // The splash picture is an image only: it is named, as the painted views are.
    splashPanel_->splashImageView()->setAccessibleName(lookUp(QStringLiteral("NSAXSplashPicture")));
}

void FixwatchLayout::awakeFromNib() {
    // Only the settings show alerts while the program starts (a damaged file,
    // no serial port): a signal can come only while one of them is open.
    starting_ = true;
    settingsController_->awakeFromNib();
    starting_ = false;
    window_->setPositionFormat(settingsController_->positionFormat());
    validateMenuItems();
    if (quitBeforeStart_) {
        // What was read and chosen so far is saved now: no event loop will run
        // to quit the normal way.
        appController_->applicationWillTerminate();
        return;
    }
    if (terminating_) {
        // No serial port: the program is quitting, and like every quit it
        // saves the settings, which the application controller does.
        appController_->awakeFromNib();
        return;
    }
    satelliteController_->awakeFromNib();
    monitorController_->awakeFromNib();
    splashController_->awakeFromNib();
    accuracyController_->awakeFromNib();
    appController_->awakeFromNib();
    gpsController_->awakeFromNib();
    window_->show();
}

void FixwatchLayout::validateMenuItems() {
    window_->form().gpsConnectMenuItem->setEnabled(gpsController_->validateConnectMenuItem());
}

void FixwatchLayout::quitOnSignal() {
    terminating_ = true;
    Alert::setQuitting(true);
    if (starting_) {
        quitBeforeStart_ = true;
        return;
    }
    if (options_.terminate) {
        options_.terminate();
        return;
    }
    // Not the application's quit(), which a window or sheet that refuses to
    // close would turn down: the event loop ends, and its end saves.
    QCoreApplication::exit(0);
}

void FixwatchLayout::terminate() {
    terminating_ = true;
    if (options_.terminate) {
        options_.terminate();
        return;
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}
