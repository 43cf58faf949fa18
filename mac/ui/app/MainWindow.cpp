#include "MainWindow.h"

#include "GPSController.h"
#include "ui_main.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QScreen>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::MainWindow>()) {
    ui_->setupUi(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::setWindowDelegate(GPSController* controller) {
    delegate_ = controller;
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
