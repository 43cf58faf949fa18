#include "MainWindow.h"

#include "Alert.h"
#include "FieldFont.h"
#include "FormattedField.h"
#include "GPSController.h"
#include "GPSPositionFields.h"
#include "ui_main.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>

namespace {
// The decimals of a minute the fields are fitted for until a receiver says.
constexpr int kUsualMinuteDecimals = 4;
} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::MainWindow>()) {
    ui_->setupUi(this);
    for (GPSField field : kGPSFields) {
        QWidget* widget = findChild<QWidget*>(QLatin1String(gpsFieldName(field)));
        // Every field the controller fills has a widget of its name in main.ui.
        if (!widget) qFatal("main.ui has no widget named %s", gpsFieldName(field));
        fields_[static_cast<std::size_t>(field)] = widget;
    }
    ui_->cogField->setFormatter(&cogFormatter_);
    latitudeCaption_ = ui_->latitudeLabelField->text();
    longitudeCaption_ = ui_->longitudeLabelField->text();

    // Copying the position: Edit menu, window-wide keys, and the position
    // fields' context menu (the fields never take the keyboard focus).
    editMenu_ = new QMenu(tr("&Edit"), this);
    editMenu_->setObjectName(QStringLiteral("editMenu"));
    copyPositionAction_ = editMenu_->addAction(tr("&Copy Position"));
    copyPositionAction_->setObjectName(QStringLiteral("copyPositionMenuItem"));
    copyPositionAction_->setShortcut(QKeySequence::Copy);
    copyGeoUriAction_ = editMenu_->addAction(tr("Copy as &geo: URI"));
    copyGeoUriAction_->setObjectName(QStringLiteral("copyGeoUriMenuItem"));
    copyGeoUriAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    menuBar()->insertMenu(ui_->drawersMenu->menuAction(), editMenu_);
    connect(copyPositionAction_, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(positionText()); });
    connect(copyGeoUriAction_, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(geoUri()); });
    for (QWidget* field :
         {static_cast<QWidget*>(ui_->latitudeField), static_cast<QWidget*>(ui_->longitudeField)}) {
        field->setContextMenuPolicy(Qt::ActionsContextMenu);
        field->addAction(copyPositionAction_);
        field->addAction(copyGeoUriAction_);
    }
    // Nothing to copy until a position comes.
    copyPositionAction_->setEnabled(false);
    copyGeoUriAction_->setEnabled(false);
    ui_->sogField->setFormatter(&sogFormatter_);
}

// The fields outlive the formatters (members go before the child widgets).
MainWindow::~MainWindow() {
    for (FormattedField* field : {ui_->cogField, ui_->sogField})
        field->setFormatter(nullptr);
}

void MainWindow::setWindowDelegate(GPSController* controller) {
    delegate_ = controller;
}

void MainWindow::setStringValue(GPSField field, const QString& text) {
    QWidget* widget = fieldWidget(field);
    if (auto* formatted = qobject_cast<FormattedField*>(widget))
        formatted->setStringValue(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
}

void MainWindow::setObjectValue(GPSField field, std::optional<float> value) {
    // The position fields show setGeoPosition's position, to the receiver's digits.
    if (field == GPSField::latitude || field == GPSField::longitude) return;
    QWidget* widget = fieldWidget(field);
    if (auto* formatted = qobject_cast<FormattedField*>(widget))
        formatted->setObjectValue(value ? QVariant(*value) : QVariant());
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(value ? QString::number(*value) : QString());
}

void MainWindow::setStale(bool stale) {
    for (FormattedField* field :
         {ui_->latitudeField, ui_->longitudeField, ui_->cogField, ui_->sogField})
        field->setStale(stale);
}

void MainWindow::setGeoPosition(const std::optional<GPSGeoPoint>& point,
                                std::optional<double> altitudeMetres) {
    geoPoint_ = point;
    altitudeMetres_ = altitudeMetres;
    showPosition();
}

void MainWindow::setPositionFormat(GPSPositionFormat format) {
    positionFormat_ = format;
    showPosition();
}

QString MainWindow::positionText() const {
    if (!geoPoint_) return {};
    return QString::fromStdString(GPSPositionText(*geoPoint_, positionFormat_));
}

QString MainWindow::geoUri() const {
    if (!geoPoint_) return {};
    return QString::fromStdString(GPSGeoUri(*geoPoint_, altitudeMetres_));
}

void MainWindow::showPosition() {
    const GPSPositionFields texts = GPSPositionFieldTexts(geoPoint_, positionFormat_);
    // A grid reference is one line in the latitude row, named by its caption.
    static const char* const kGridCaptions[] = {QT_TR_NOOP("UTM"), QT_TR_NOOP("MGRS"),
                                                QT_TR_NOOP("Locator")};
    if (texts.grid) {
        const int grid =
            static_cast<int>(positionFormat_) - static_cast<int>(GPSPositionFormat::Utm);
        ui_->latitudeLabelField->setText(tr(kGridCaptions[grid]));
        ui_->longitudeLabelField->setText(QString());
    } else {
        ui_->latitudeLabelField->setText(latitudeCaption_);
        ui_->longitudeLabelField->setText(longitudeCaption_);
    }
    fitPositionSamples(geoPoint_ ? geoPoint_->minuteDecimals : kUsualMinuteDecimals);
    ui_->latitudeField->setStringValue(texts.latitude);
    ui_->longitudeField->setStringValue(texts.longitude);
    const bool copyable = !texts.latitude.isEmpty();
    copyPositionAction_->setEnabled(copyable);
    copyGeoUriAction_->setEnabled(copyable);
}

void MainWindow::fitPositionSamples(int minuteDecimals) {
    const std::pair<GPSPositionFormat, int> wanted{positionFormat_, minuteDecimals};
    if (sampled_ == wanted) return;
    // The layout gave the fields their samples after this window was made.
    if (!sampled_) {
        baseSample_[0] = FieldFont::widestText(ui_->latitudeField);
        baseSample_[1] = FieldFont::widestText(ui_->longitudeField);
    }
    sampled_ = wanted;
    constexpr int kMeasureSize = 100;
    const std::vector<GPSPositionFields> samples =
        GPSPositionFieldSamples(positionFormat_, minuteDecimals);
    QWidget* fields[] = {ui_->latitudeField, ui_->longitudeField};
    for (int i = 0; i < 2; ++i) {
        QString widest = baseSample_[i];
        int width = FieldFont::textWidth(fields[i], widest, kMeasureSize);
        for (const GPSPositionFields& sample : samples) {
            const QString& text = i == 0 ? sample.latitude : sample.longitude;
            const int w = FieldFont::textWidth(fields[i], text, kMeasureSize);
            if (w > width) {
                width = w;
                widest = text;
            }
        }
        FieldFont::setWidestText(fields[i], widest);
        FieldFont::fit(fields[i]);
    }
}

// The field's height and the font size are in the same unit, as the layout
// was drawn: Qt's device-independent pixels (a font sized in typographic points
// would come out a third larger on a 96-dpi screen and be cut off).
void MainWindow::sizeTextToFit(GPSField field) {
    FieldFont::fit(fieldWidget(field));
}

void MainWindow::makeKeyAndOrderFront() {
    show();
    raise();
    activateWindow();
}

void MainWindow::closeWindow() {
    close();
}

QSizeF MainWindow::minSize() const {
    return QSizeF(minimumSize());
}

void MainWindow::beep() {
    Alert::beep();
}

void MainWindow::showMessageWithKey(const QString& key, const QString& informativeText) {
    Alert::showMessageWithKey(this, key, informativeText);
}

void MainWindow::setUnits(SpeedUnits units) {
    sogFormatter_.setUnits(units);
}

void MainWindow::center() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// The platform has no hook that runs before a resize, so the delegate's answer
// is applied straight after: a size it would not have chosen is corrected at
// once, before anything is painted at it.
void MainWindow::resizeEvent(QResizeEvent* event) {
    if (delegate_ && !adjusting_) {
        const QSize wanted = delegate_->windowWillResize(QSizeF(event->size())).toSize();
        if (wanted.isValid() && wanted != event->size()) {
            adjusting_ = true;
            resize(wanted);
            adjusting_ = false;
            if (size() == wanted) return; // the corrected resize has been handled
        }
    }
    QMainWindow::resizeEvent(event);
    if (delegate_) delegate_->windowDidResize();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (delegate_) delegate_->windowWillClose();
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) emit closing();
}
