#pragma once
// The root of fixscope's window class tree: every window and dialog object
// derives from CWnd and is bound to its window through WndProcThunk (the main
// window) or DlgProcThunk (the dialogs), which route each message to the
// object's HandleMessage.
#include "WinTypes.h"

namespace fixui {

class CWnd {
  public:
    virtual ~CWnd() = default;
    virtual LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;

    // The window or dialog this object is bound to; set by the thunks.
    HWND hwnd = nullptr;
};

// What WM_CREATE carries: the object to bind to the new window.
struct CREATESTRUCT {
    CWnd* lpCreateParams = nullptr;
};

// The main window's procedure: binds the object on WM_CREATE (from the
// CREATESTRUCT that lParam points to); messages before it go to DefWindowProc.
LRESULT WndProcThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialogs' procedure: binds the object on WM_INITDIALOG (lParam is the
// object); answers 0 (not handled) for messages before it.
LRESULT DlgProcThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace fixui
