#pragma once
// Controls of a dialog, reached by their ids: texts, enabled and checked states
// and drop-down lists. An id without a control is ignored (reads give empty).
#include "WinTypes.h"

#include <QString>

namespace fixui {

void SetDlgItemText(HWND dialog, int id, const QString& text);
QString GetDlgItemText(HWND dialog, int id);
void EnableDlgItem(HWND dialog, int id, bool enabled);
bool IsDlgItemEnabled(HWND dialog, int id);
// Keyboard focus of one control: whether it has it, and giving it back.
bool DlgItemHasFocus(HWND dialog, int id);
void FocusDlgItem(HWND dialog, int id);
// The tip shown when the pointer rests on the control; empty: none.
void SetDlgItemToolTip(HWND dialog, int id, const QString& tip);
QString GetDlgItemToolTip(HWND dialog, int id);
bool IsDlgItemVisible(HWND dialog, int id);
void CheckDlgButton(HWND dialog, int id, bool checked);
bool IsDlgButtonChecked(HWND dialog, int id);

void ComboResetContent(HWND dialog, int id);
// Sorted lists insert in alphabetical order, the others at the end.
void ComboAddString(HWND dialog, int id, const QString& text);
void ComboSetCurSel(HWND dialog, int id, int index);
int ComboGetCurSel(HWND dialog, int id);
int ComboGetCount(HWND dialog, int id);
QString ComboGetItemText(HWND dialog, int id, int index);

} // namespace fixui
