#pragma once
// Creating fixscope's windows from their resources: the main frame with its
// menu bar and accelerators, the modeless child panels and the modal About box.
#include "CWnd.h"
#include "WinTypes.h"

#include <QString>

namespace fixui {

// The main window's client area (the frame of 550 x 650 pixels outside, less
// its caption, borders and menu bar).
inline constexpr int kMainClientWidth = 544;
inline constexpr int kMainClientHeight = 588;

// A top-level frame with the menu bar `menuId`, the accelerators
// `acceleratorsId` and a fixed client area. Sends WM_CREATE with `object`;
// null when the handler answers -1 (the window is then deleted).
HWND CreateMainWindow(const QString& title, int menuId, int acceleratorsId, CWnd* object);

// Fits a main window whose client area grew (the replay strip) to its screen
// again: one that no longer fits gets a scrolling client area, as at creation.
void FitToScreen(HWND frame);

// A modeless child panel built from dialog template `templateId`, bound to
// `object` by WM_INITDIALOG. Null when there is no such template.
HWND CreateDialogParam(int templateId, HWND parent, CWnd* object);

// A modal dialog from `templateId`, owned by `owner`: returns the result given
// to EndDialog, or -1 when there is no such template.
int DialogBoxParam(int templateId, HWND owner, CWnd* object);

// Checks the radio item `id`, which unchecks the others of its group.
void CheckMenuRadioItem(HWND frame, int id);
// The menu item `id` is checked.
bool IsMenuItemChecked(HWND frame, int id);

// The menu command `id` is enabled.
bool IsMenuItemEnabled(HWND frame, int id);

} // namespace fixui
