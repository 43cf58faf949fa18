#include "ResourceTables.h"

#include "ResourceIds.h"

namespace fixres {
namespace {

using K = ControlKind;
constexpr bool H = true; // hidden
constexpr bool D = true; // disabled
constexpr bool T = true; // tab stop

// Setup panel: port and rate lists, Start GPS, receiver commands, and the
// engineering controls that the template creates hidden.
constexpr ControlTemplate kSetupControls[] = {
    {K::Static, IDC_STATIC, "COM Port :", 8, 1, 38, 9, false, false, false, false},
    {K::Static, IDC_STATIC, "Baud Rate :", 7, 16, 40, 10, false, false, false, false},
    {K::DropDownList, IDC_PORT_LIST, "", 54, 1, 152, 120, false, false, T, false},
    {K::DropDownList, IDC_BAUD_LIST, "", 54, 14, 152, 120, false, false, T, false},
    {K::PushButton, IDC_START_GPS, "Start GPS", 8, 30, 59, 13, false, false, T, false},
    {K::PushButton, IDC_FACTORY_RESET, "Factory Reset", 86, 30, 55, 13, H, D, T, false},
    {K::PushButton, IDC_COLD_START, "Cold Start", 7, 46, 55, 13, false, D, T, false},
    {K::AutoCheckBox, IDC_POWER_SAVE, "Power Save", 68, 47, 55, 10, false, D, T, false},
    {K::AutoCheckBox, IDC_WAAS, "WAAS/EGNOS", 125, 47, 62, 10, false, D, T, false},
    {K::AutoCheckBox, IDC_VTG, "VTG", 190, 47, 60, 10, false, D, T, false},
    {K::PushButton, IDC_SEND, "Send", 7, 61, 55, 13, H, D, T, false},
    {K::Edit, IDC_SEND_TEXT, "", 67, 60, 108, 13, H, D, T, false},
    {K::AutoCheckBox, IDC_LOG_FILE, "Log File", 181, 61, 36, 10, H, false, T, false},
    {K::Edit, IDC_RECORD_NAME, "", 217, 59, 47, 13, H, false, T, false},
    {K::Static, IDC_STATIC, "Time:", 89, 86, 21, 14, H, D, false, false},
    {K::AutoCheckBox, IDC_AUTO, "Auto", 135, 80, 25, 10, H, false, T, false},
    {K::Edit, IDC_AUTO_PERIOD, "", 161, 79, 25, 13, H, false, T, false},
    {K::PushButton, IDC_GET_STATUS, "Get Status", 189, 92, 59, 13, H, D, T, false},
    {K::PushButton, IDC_SCAN_PORTS, "Scan Com Port", 140, 96, 54, 13, H, false, T, false},
    {K::Static, IDC_STATIC, "Sirf Version:", 152, 17, 44, 12, H, false, false, false},
    {K::ReadOnlyEdit, IDC_SIRF_VERSION, "", 200, 17, 70, 14, H, false, T, false},
    {K::Static, IDC_STATIC, "FW Version:", 154, 32, 44, 11, H, false, false, false},
    {K::ReadOnlyEdit, IDC_FW_VERSION, "", 200, 32, 70, 13, H, false, T, false},
    {K::Static, IDC_STATIC, "P Version:", 21, 104, 44, 11, H, false, false, false},
    {K::ReadOnlyEdit, IDC_P_VERSION, "", 67, 103, 56, 13, H, false, T, false},
    {K::PushButton, IDC_SET_FILTER, "Set Filte", 95, 123, 30, 12, H, D, T, false},
    {K::DropDownCombo, IDC_FILTER_FIELD, "", 199, 126, 26, 12, H, D, T, true},
    {K::DropDownCombo, IDC_FILTER_OP, "", 151, 134, 26, 12, H, D, T, true},
    {K::Static, IDC_STATIC, "File:", 103, 154, 21, 14, H, D, false, false},
    {K::Static, IDC_STATIC, "Mod:", 190, 153, 21, 14, H, D, false, false},
    {K::Edit, IDC_SIGNAL_OFFSET, "", 217, 154, 47, 13, H, D, T, false},
};

// Five rows under the check boxes (which end at y 57); each row a task:
// commands, port and filter, recording, versions, the last version and the
// auto-send period. Every control keeps the template's order within a row.
constexpr ControlPlacement kSetupEngineering[] = {
    {IDC_SEND, nullptr, 7, 62, 55, 13},
    {IDC_SEND_TEXT, nullptr, 66, 62, 130, 13},
    {IDC_GET_STATUS, nullptr, 200, 62, 66, 13},
    {IDC_FACTORY_RESET, nullptr, 7, 78, 55, 13},
    {IDC_SCAN_PORTS, nullptr, 66, 78, 60, 13},
    {IDC_SET_FILTER, nullptr, 130, 78, 40, 13},
    {IDC_FILTER_FIELD, nullptr, 174, 78, 44, 12},
    {IDC_FILTER_OP, nullptr, 222, 78, 30, 12},
    {IDC_STATIC, "File:", 7, 96, 21, 10},
    {IDC_RECORD_NAME, nullptr, 30, 94, 70, 13},
    {IDC_LOG_FILE, nullptr, 104, 95, 42, 10},
    {IDC_STATIC, "Mod:", 150, 96, 22, 10},
    {IDC_SIGNAL_OFFSET, nullptr, 174, 94, 47, 13},
    {IDC_STATIC, "Sirf Version:", 7, 112, 44, 10},
    {IDC_SIRF_VERSION, nullptr, 53, 110, 84, 13},
    {IDC_STATIC, "FW Version:", 141, 112, 44, 10},
    {IDC_FW_VERSION, nullptr, 187, 110, 82, 13},
    {IDC_STATIC, "P Version:", 7, 128, 44, 10},
    {IDC_P_VERSION, nullptr, 53, 126, 84, 13},
    {IDC_STATIC, "Time:", 141, 128, 22, 10},
    {IDC_AUTO, nullptr, 165, 127, 30, 10},
    {IDC_AUTO_PERIOD, nullptr, 197, 126, 30, 13},
};

// The setup panel's controls for a screen reader, the engineering ones
// included. Buttons and check boxes are named by their captions; the lists
// and fields, whose captions are labels beside them, by those labels' words.
constexpr ControlDescription kSetupDescriptions[] = {
    {IDC_PORT_LIST, "COM Port",
     "Chooses what Start GPS opens: a serial port, a network receiver, or Log File: to replay "
     "a recorded file"},
    {IDC_BAUD_LIST, "Baud Rate", "Chooses the rate at which Start GPS opens a serial port"},
    {IDC_START_GPS, nullptr,
     "Opens the chosen port at the chosen rate (a serial receiver is sent a cold start) or "
     "replays a chosen file, and shows what arrives; while the link is open, closes it"},
    {IDC_FACTORY_RESET, nullptr,
     "Sends the receiver a factory reset: it forgets everything it has stored, its settings "
     "included, and starts again as delivered; the status panel is cleared"},
    {IDC_COLD_START, nullptr,
     "Sends the receiver a cold start: it forgets its almanac, position and time and searches "
     "the sky again; the status panel is cleared"},
    {IDC_POWER_SAVE, nullptr,
     "Checked, tells the receiver to go into its power-saving mode; cleared, to work at full "
     "power"},
    {IDC_WAAS, nullptr,
     "Checked, tells the receiver to use the WAAS and EGNOS correction satellites; cleared, "
     "not to use them. The receiver's answer also checks or clears it"},
    {IDC_VTG, nullptr,
     "Checked, tells the receiver to send a VTG sentence (course and speed over ground) every "
     "second; cleared, to stop sending it"},
    {IDC_SEND, nullptr, "Sends the text of the command field to the receiver as one line"},
    {IDC_SEND_TEXT, "Command", "A line to send to the receiver with Send, or repeatedly with Auto"},
    {IDC_LOG_FILE, nullptr,
     "Checked, records every received line to a file named after the File field, with _log.txt "
     "added, and adds the Mod field to the signal bars; cleared, ends the recording"},
    {IDC_RECORD_NAME, "File", "The name of the recording that Log File starts"},
    {IDC_AUTO, nullptr,
     "Checked, sends the command field to the receiver every Time seconds; cleared, stops "
     "sending it"},
    {IDC_AUTO_PERIOD, "Time",
     "How often Auto sends the command field, in whole seconds; 0 or nothing sends nothing"},
    {IDC_GET_STATUS, nullptr, "Asks the receiver for its status; the answer appears in the log"},
    {IDC_SCAN_PORTS, nullptr, "Lists the serial ports again, for a receiver plugged in since"},
    {IDC_SIRF_VERSION, "Sirf Version", "The software version the receiver reported"},
    {IDC_FW_VERSION, "FW Version", "The firmware version the receiver reported"},
    {IDC_P_VERSION, "P Version", "Stays empty: no answer of the receiver fills it"},
    {IDC_SET_FILTER, nullptr, "Does nothing: fixscope has no filter of speed or height"},
    {IDC_FILTER_FIELD, "Filter value", "Speed or Height, for Set Filte, which does nothing"},
    {IDC_FILTER_OP, "Filter comparison",
     "Equal, greater or less, for Set Filte, which does nothing"},
    {IDC_SIGNAL_OFFSET, "Mod",
     "A number added to every signal bar while Log File records; read when Log File or Auto "
     "is checked"},
    {IDC_LOG_VIEW, "Log",
     "Every line received, coloured by its checksum, and the acknowledgement of each command "
     "sent"},
};

constexpr ControlTemplate kAboutControls[] = {
    {K::Static, IDC_STATIC, "Fixscope Version S-0PC-07-1109151", 24, 18, 153, 8, false, false,
     false, false},
    {K::Static, IDC_STATIC, " ", 24, 40, 8, 8, false, false, false, false},
    {K::Static, IDC_STATIC, "", 24, 59, 8, 8, false, false, false, false},
};

constexpr DialogTemplate kDialogs[] = {
    {IDD_ABOUT, "Dialog", 242, 124, "System", 10, false, true,
     std::span<const ControlTemplate>(kAboutControls)},
    {IDD_SETUP, nullptr, 279, 180, "System", 10, true, true,
     std::span<const ControlTemplate>(kSetupControls)},
    {IDD_STATUS, nullptr, 253, 169, "System", 10, true, false, {}},
};

constexpr MenuItemTemplate kMenu[] = {
    {IDM_SETTIME, "Set Time", true},
    {IDM_ABOUT, "About", false},
    {IDM_EXPORT_TRACK, "&Export track...", false, "&File",
     "Writes the track of the file being replayed, or of the recording being made, as GPX, KML "
     "or CSV"},
    // In the order of fixscope::PositionFormat: the command is
    // IDM_POSITION_FORMAT plus the format's number.
    {IDM_POSITION_FORMAT, "Degrees and decimal &minutes", false, "&View/&Position format",
     "Shows the position as degrees and decimal minutes, as the receiver sends it", "position"},
    {IDM_POSITION_FORMAT + 1, "&Decimal degrees", false, "&View/&Position format",
     "Shows the position as signed decimal degrees, latitude first", "position"},
    {IDM_POSITION_FORMAT + 2, "Degrees, minutes and &seconds", false, "&View/&Position format",
     "Shows the position as degrees, minutes and seconds", "position"},
    {IDM_POSITION_FORMAT + 3, "&UTM", false, "&View/&Position format",
     "Shows the position as a UTM grid reference (UPS near the poles)", "position"},
    {IDM_POSITION_FORMAT + 4, "M&GRS", false, "&View/&Position format",
     "Shows the position as an MGRS grid reference", "position"},
    {IDM_POSITION_FORMAT_LAST, "Maidenhead &locator", false, "&View/&Position format",
     "Shows the position as a six-character Maidenhead locator", "position"},
    {IDM_SATELLITES, "&Satellites", false, "&View",
     "Opens a table of the satellites in view, with their signal on each band"},
};

constexpr AcceleratorTemplate kAccelerators[] = {
    // clang-format off
    {'A', IDM_ABOUT},
    {'Q', IDM_QUIT},
    {'C', IDM_COPY_POSITION},
    {'C', IDM_COPY_GEO_URI, true},
    {'T', IDM_SATELLITES},
    // clang-format on
};

} // namespace

const DialogTemplate* FindDialog(int id) {
    for (const DialogTemplate& d : kDialogs)
        if (d.id == id) return &d;
    return nullptr;
}

const ControlDescription* FindControlDescription(int dialogId, int controlId) {
    if (dialogId != IDD_SETUP) return nullptr;
    for (const ControlDescription& d : kSetupDescriptions)
        if (d.id == controlId) return &d;
    return nullptr;
}

std::span<const ControlPlacement> EngineeringPlacements(int id) {
    if (id != IDD_SETUP) return {};
    return kSetupEngineering;
}

std::span<const MenuItemTemplate> MenuBar(int id) {
    if (id != IDR_MENU) return {};
    return kMenu;
}

std::span<const AcceleratorTemplate> Accelerators(int id) {
    if (id != IDR_ACCELERATORS) return {};
    return kAccelerators;
}

const char* LoadString(int id) {
    if (id == IDS_APP_TITLE) return "Fixscope";
    return nullptr;
}

} // namespace fixres
