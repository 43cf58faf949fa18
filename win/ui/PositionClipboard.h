#pragma once
// The position on the clipboard: Ctrl+C puts the position as the status
// panel shows it, Ctrl+Shift+C a geo: URI; both are also on a context menu of
// the panel's position line. A text field or the log view with a selection
// keeps Ctrl+C for itself, so copying from them works as it always did.
#include "PositionText.h"
#include "ReceiverState.h"
#include "WinTypes.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

namespace fixui {

// The position of `state` in `format`; empty when there is none. Degrees and
// decimal minutes are the formatter's text to the receiver's digits, in the
// form maps and messages read (48°07.0381'N 011°31.0000'E), where the panel
// keeps the receiver's own texts.
QString PositionClipboardText(const fixscope::DisplayState& state, fixscope::PositionFormat format);
// "geo:48.1173017,11.5166667" with ",545.4" when the altitude is known; empty
// when there is no position.
QString GeoUriClipboardText(const fixscope::DisplayState& state,
                            std::optional<double> altitudeMetres);

// Puts `text` on Qt's clipboard; nothing for an empty text (the clipboard
// keeps what it held).
void CopyToClipboard(const QString& text);

// Ctrl+C in a text field or text view of `root` with a selected text copies
// that text; without a selection the key goes on to the window's
// accelerator. Installed once on each such widget under `root`.
void LetSelectionsKeepCopy(QWidget* root);

// A context menu on `panel` within `area` (the position line): Copy position
// and Copy as geo: URI, each sending its menu command to `frame`.
void AddPositionContextMenu(HWND panel, const QRect& area, HWND frame);

} // namespace fixui
