#pragma once
// Identifiers of fixscope's resources and of the controls in its dialogs. The
// numbers are the program's own interface: messages and handlers refer to
// controls by these ids.

#include "FixscopeIds.h"

namespace fixres {

// Resources.
inline constexpr int IDD_ABOUT = 101;
inline constexpr int IDB_SKYPLOT = 102;
inline constexpr int IDI_FIXSCOPE = 103;
inline constexpr int IDR_ACCELERATORS = 104;
inline constexpr int IDS_APP_TITLE = 104;
inline constexpr int IDR_MENU = 105;
inline constexpr int IDD_SETUP = 106;
inline constexpr int IDD_STATUS = 107;

// Menu and accelerator commands.
inline constexpr int IDM_ABOUT = 40001;
inline constexpr int IDM_QUIT = 40002;
inline constexpr int IDM_SETTIME = 40004;
inline constexpr int IDM_EXPORT_TRACK = 40005;
// View > Position format: one command per format, in the order of
// fixscope::PositionFormat (IDM_POSITION_FORMAT + its number).
inline constexpr int IDM_POSITION_FORMAT = 40010;
inline constexpr int IDM_POSITION_FORMAT_LAST = IDM_POSITION_FORMAT + 5;
// Ctrl+C: the position as shown; Ctrl+Shift+C: the position as a geo: URI.
inline constexpr int IDM_COPY_POSITION = 40020;
inline constexpr int IDM_COPY_GEO_URI = 40021;
// View > Satellites (Ctrl+T): the satellite table in a window of its own.
inline constexpr int IDM_SATELLITES = 40030;

// Standard dialog command sent by Esc and the caption's close box.
inline constexpr int IDCANCEL = 2;

// Setup panel (dialog 106) controls, defined with the program's messages.
using enum fixscope::ControlId;

} // namespace fixres
