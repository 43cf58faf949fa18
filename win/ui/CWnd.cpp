#include "CWnd.h"

#include "Window.h"

namespace fixui {

LRESULT WndProcThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        CWnd* object = create ? create->lpCreateParams : nullptr;
        hwnd->SetUserData(object);
        if (object) object->hwnd = hwnd;
    }
    if (CWnd* object = hwnd->UserData()) return object->HandleMessage(hwnd, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DlgProcThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* object = reinterpret_cast<CWnd*>(lParam);
        hwnd->SetUserData(object);
        if (object) object->hwnd = hwnd;
    }
    if (CWnd* object = hwnd->UserData()) return object->HandleMessage(hwnd, msg, wParam, lParam);
    return 0;
}

} // namespace fixui
