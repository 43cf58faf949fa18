#pragma once
// A window of fixscope's window layer: a QWidget that routes everything that
// happens to it (creation, paint, size, activation, commands of its controls,
// timers, close) as numbered messages with two parameters through one window
// procedure, and that finds its child controls by id.
#include "WinTypes.h"

#include <QWidget>

#include <functional>
#include <map>

class QPainter;
class QTimer;

namespace fixui {

class CWnd;
class GdiPainter;

using WindowProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

class Window : public QWidget {
    Q_OBJECT
  public:
    // A frame has a menu bar above its client area; panels and dialogs have none.
    Window(WindowProc proc, QWidget* parent, bool frame = false);
    ~Window() override;

    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);

    // The object bound to this window (the window's user data).
    CWnd* UserData() const { return userData_; }
    void SetUserData(CWnd* object) { userData_ = object; }

    // Where children are placed: the area below the menu bar of a frame.
    QWidget* Client();
    RECT ClientRect() const;

    void AddControl(int id, QWidget* control);
    QWidget* Control(int id) const;

    // Timers by id: each expiry is the message WM_TIMER with the id.
    void SetTimer(int id, unsigned periodMs);
    void KillTimer(int id);
    bool TimerRunning(int id) const;

    // The painter of the paint in progress (inside WM_PAINT only).
    GdiPainter* PaintContext() const { return paintContext_; }

    // Marks the window for repainting; repaints are coalesced to at most one
    // per screen refresh however often this is called.
    void Invalidate();
    // Asked when a coalesced repaint is due: false when what the window shows
    // has not changed since its last paint, and the repaint is left out. None
    // set: every invalidation repaints.
    void SetRepaintCheck(std::function<bool()> changed) { repaintCheck_ = std::move(changed); }

    // A modal dialog's end: the nested loop of DialogBox returns `result`.
    void EndDialog(int result);
    // A modal dialog turns Esc and its close box into WM_COMMAND IDCANCEL.
    void SetModalDialog(bool modal) { modalDialog_ = modal; }

  signals:
    void dialogEnded(int result);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    WindowProc proc_;
    CWnd* userData_ = nullptr;
    QWidget* client_ = nullptr;
    std::map<int, QWidget*> controls_;
    std::map<int, QTimer*> timers_;
    QTimer* repaintTimer_ = nullptr;
    std::function<bool()> repaintCheck_;
    GdiPainter* paintContext_ = nullptr;
    bool modalDialog_ = false;
};

// One screen refresh in ms: the shortest time between two updates of a view.
int RefreshIntervalMs();

// A message sent synchronously: from the window's own thread a direct call; from
// any other thread a blocking hand-off into the window's event loop.
LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// A message queued for the window's event loop; runs after the caller returns.
void PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// What a window does with a message its handler leaves alone. WM_CLOSE
// destroys the window; everything else answers 0.
LRESULT DefWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// Sends WM_DESTROY, then deletes the window (and with it its children).
void DestroyWindow(HWND window);
// Ends the application's event loop with the exit code.
void PostQuitMessage(int exitCode);

void SetWindowText(HWND window, const QString& text);
QString GetWindowText(HWND window);

} // namespace fixui
