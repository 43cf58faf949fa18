#include "MainWindow.h"

#include "Alert.h"
#include "FieldFont.h"
#include "FormattedField.h"
#include "GPSController.h"
#include "ui_main.h"

#include <QCloseEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::MainWindow>()) {
    ui_->setupUi(this);
    for (GPSField field : kGPSFields) {
        QWidget* widget = findChild<QWidget*>(QLatin1String(gpsFieldName(field)));
        // Every field the controller fills has a widget of its name in main.ui.
        if (!widget) qFatal("main.ui has no widget named %s", gpsFieldName(field));
        fields_[static_cast<std::size_t>(field)] = widget;
    }
    latitudeFormatter_.setAlign(true);
    longitudeFormatter_.setAlign(true);
    ui_->latitudeField->setFormatter(&latitudeFormatter_);
    ui_->longitudeField->setFormatter(&longitudeFormatter_);
    ui_->cogField->setFormatter(&cogFormatter_);
    ui_->sogField->setFormatter(&sogFormatter_);
}

// The fields outlive the formatters (members go before the child widgets).
MainWindow::~MainWindow() {
    for (FormattedField* field :
         {ui_->latitudeField, ui_->longitudeField, ui_->cogField, ui_->sogField})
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
