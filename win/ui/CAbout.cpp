#include "CAbout.h"

#include "ResourceIds.h"
#include "Window.h"

namespace fixui {

LRESULT CAbout::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return 1;
    if (msg == WM_COMMAND && LowWord(wParam) == fixres::IDCANCEL) {
        hwnd->EndDialog(fixres::IDCANCEL);
        return 1;
    }
    return 0;
}

} // namespace fixui
