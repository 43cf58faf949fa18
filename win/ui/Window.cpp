#include "Window.h"

#include "GdiPainter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace fixui {
namespace {

constexpr WPARAM kIdCancel = 2; // the dialog command of Esc and the close box

} // namespace

int RefreshIntervalMs() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    double hz = screen ? screen->refreshRate() : 60.0;
    if (hz < 1.0) hz = 60.0;
    return std::max(1, static_cast<int>(1000.0 / hz));
}

Window::Window(WindowProc proc, QWidget* parent, bool frame) : QWidget(parent), proc_(proc) {
    if (frame) client_ = new QWidget(this);
    repaintTimer_ = new QTimer(this);
    repaintTimer_->setSingleShot(true);
    repaintTimer_->setInterval(RefreshIntervalMs());
    connect(repaintTimer_, &QTimer::timeout, this, [this] {
        if (!repaintCheck_ || repaintCheck_()) update();
    });
}

Window::~Window() = default;

LRESULT Window::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc_(this, msg, wParam, lParam);
}

QWidget* Window::Client() {
    return client_ ? client_ : this;
}

RECT Window::ClientRect() const {
    const QWidget* c = client_ ? client_ : this;
    return RECT{0, 0, c->width(), c->height()};
}

void Window::AddControl(int id, QWidget* control) {
    controls_[id] = control;
}

QWidget* Window::Control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void Window::SetTimer(int id, unsigned periodMs) {
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this,
                [this, id] { Dispatch(WM_TIMER, static_cast<WPARAM>(id), 0); });
    }
    timer->start(static_cast<int>(periodMs));
}

void Window::KillTimer(int id) {
    auto it = timers_.find(id);
    if (it != timers_.end() && it->second) it->second->stop();
}

bool Window::TimerRunning(int id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second && it->second->isActive();
}

void Window::Invalidate() {
    if (!repaintTimer_->isActive()) repaintTimer_->start();
}

void Window::EndDialog(int result) {
    emit dialogEnded(result);
}

void Window::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    GdiPainter gdi(painter);
    paintContext_ = &gdi;
    Dispatch(WM_PAINT, 0, 0);
    paintContext_ = nullptr;
}

void Window::resizeEvent(QResizeEvent*) {
    RECT r = ClientRect();
    Dispatch(WM_SIZE, 0, static_cast<LPARAM>((r.right & 0xFFFF) | ((r.bottom & 0xFFFF) << 16)));
}

void Window::closeEvent(QCloseEvent* event) {
    // The handler decides: its default destroys the window.
    event->ignore();
    if (modalDialog_)
        Dispatch(WM_COMMAND, kIdCancel, 0);
    else
        Dispatch(WM_CLOSE, 0, 0);
}

void Window::keyPressEvent(QKeyEvent* event) {
    if (modalDialog_ && event->key() == Qt::Key_Escape) {
        Dispatch(WM_COMMAND, kIdCancel, 0);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Window::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isWindow()) {
        // A click activates with a mouse button down; anything else counts as
        // activation by keyboard (or by the window manager).
        WPARAM how = QGuiApplication::mouseButtons() != Qt::NoButton ? WA_CLICKACTIVE : WA_ACTIVE;
        Dispatch(WM_ACTIVATE, how, 0);
    }
    return QWidget::event(event);
}

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!window) return 0;
    if (QThread::currentThread() == window->thread()) return window->Dispatch(msg, wParam, lParam);
    LRESULT result = 0;
    QMetaObject::invokeMethod(
        window, [&] { result = window->Dispatch(msg, wParam, lParam); },
        Qt::BlockingQueuedConnection);
    return result;
}

void PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!window) return;
    QPointer<Window> target(window);
    QMetaObject::invokeMethod(
        window,
        [target, msg, wParam, lParam] {
            if (target) target->Dispatch(msg, wParam, lParam);
        },
        Qt::QueuedConnection);
}

LRESULT DefWindowProc(HWND window, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_CLOSE) DestroyWindow(window);
    return 0;
}

void DestroyWindow(HWND window) {
    if (!window) return;
    window->Dispatch(WM_DESTROY, 0, 0);
    // From here on no message reaches the objects of the window or its
    // panels: they may be gone before the widgets are.
    window->SetUserData(nullptr);
    for (Window* child : window->findChildren<Window*>())
        child->SetUserData(nullptr);
    window->hide();
    window->deleteLater();
}

void PostQuitMessage(int exitCode) {
    QMetaObject::invokeMethod(
        qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

void SetWindowText(HWND window, const QString& text) {
    if (window) window->window()->setWindowTitle(text);
}

QString GetWindowText(HWND window) {
    return window ? window->window()->windowTitle() : QString();
}

} // namespace fixui
