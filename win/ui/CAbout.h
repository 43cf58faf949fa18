#pragma once
// The About box (dialog 101): shown modally by the About command; Esc or its
// close box ends it.
#include "CWnd.h"

namespace fixui {

class CAbout : public CWnd {
  public:
    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
};

} // namespace fixui
