#pragma once
// Identifiers of fixscope's resources and of the controls in its dialogs. The
// numbers are the program's own interface: messages and handlers refer to
// controls by these ids.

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

// Standard dialog command sent by Esc and the caption's close box.
inline constexpr int IDCANCEL = 2;

// Setup panel (dialog 106) controls.
inline constexpr int IDC_PORT_LIST = 1000;
inline constexpr int IDC_BAUD_LIST = 1001;
inline constexpr int IDC_SCAN_PORTS = 1002;
inline constexpr int IDC_COLD_START = 1003;
inline constexpr int IDC_START_GPS = 1004;
inline constexpr int IDC_SIRF_VERSION = 1005;
inline constexpr int IDC_FW_VERSION = 1006;
inline constexpr int IDC_P_VERSION = 1007;
inline constexpr int IDC_SEND = 1008;
inline constexpr int IDC_VTG = 1009;
inline constexpr int IDC_POWER_SAVE = 1010;
inline constexpr int IDC_WAAS = 1011;
inline constexpr int IDC_LOG_FILE = 1012;
inline constexpr int IDC_AUTO = 1013;
inline constexpr int IDC_GET_STATUS = 1014;
inline constexpr int IDC_FACTORY_RESET = 1015;
inline constexpr int IDC_AUTO_PERIOD = 1016;
inline constexpr int IDC_FILTER_FIELD = 1017;
inline constexpr int IDC_FILTER_OP = 1018;
inline constexpr int IDC_SET_FILTER = 1019;
inline constexpr int IDC_RECORD_NAME = 1020;
inline constexpr int IDC_SIGNAL_OFFSET = 1021;
inline constexpr int IDC_SEND_TEXT = 1022;

// Static texts have no id of their own.
inline constexpr int IDC_STATIC = -1;

} // namespace fixres
