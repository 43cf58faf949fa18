#pragma once
// fixscope's own numbers, shared by the receiver link, the window layer and the
// resource tables: the private messages of the main window, the ids of the
// setup panel's controls and the main window's timers. Each is defined here
// only; the window layer and the resources bring the names into their
// namespaces with `using enum`.

namespace fixscope {

// Private messages to the main window. 2724-2740 come from the setup panel
// (buttons send, check boxes post); 2741-2744 are posted by the reader.
enum Message : int {
    kMsgStartClose = 2724, // open or close the link (the window's start/close flow)
    kMsgColdStart = 2725,
    kMsgLine = 2726, // a delivered line (LineHandOff)
    kMsgPowerSaveOn = 2728,
    kMsgPowerSaveOff = 2729,
    kMsgWaasOn = 2730,
    kMsgWaasOff = 2731,
    kMsgVtgOn = 2732,
    kMsgVtgOff = 2733,
    kMsgGetStatus = 2734,
    kMsgRecordOn = 2735,
    kMsgRecordOff = 2736,
    kMsgSendText = 2737,
    kMsgAutoSendOn = 2738,
    kMsgAutoSendOff = 2739,
    kMsgFactoryReset = 2740,
    // LineHandOff::LinkLost / LinkRestored; wParam points at the port's path
    // (a std::string) for the time of the call.
    kMsgLinkLost = 2741,
    kMsgLinkRestored = 2742,
    // LineHandOff::ReplayEnded: the replayed file has no more lines.
    kMsgReplayEnded = 2743,
    // LineHandOff::ReplayReadFailed, just before kMsgReplayEnded; wParam points
    // at the reason (a std::string) for the time of the call.
    kMsgReplayReadFailed = 2744,
    // LineHandOff::RateFound: the serial receiver was found at another rate;
    // wParam points at the rate in bit/s as text (a std::string) for the time
    // of the call.
    kMsgRateFound = 2745,
};

// Controls of the setup panel (dialog 106).
enum ControlId : int {
    IDC_PORT_LIST = 1000,
    IDC_BAUD_LIST = 1001,
    IDC_SCAN_PORTS = 1002,
    IDC_COLD_START = 1003,
    IDC_START_GPS = 1004,
    IDC_SIRF_VERSION = 1005, // "Sirf Version:"
    IDC_FW_VERSION = 1006,   // "FW Version:"
    IDC_P_VERSION = 1007,
    IDC_SEND = 1008,
    IDC_VTG = 1009,
    IDC_POWER_SAVE = 1010,
    IDC_WAAS = 1011,     // WAAS/EGNOS check box
    IDC_LOG_FILE = 1012, // recording on/off
    IDC_AUTO = 1013,     // auto-send on/off
    IDC_GET_STATUS = 1014,
    IDC_FACTORY_RESET = 1015,
    IDC_AUTO_PERIOD = 1016, // auto-send period in seconds ("Time:")
    IDC_FILTER_FIELD = 1017,
    IDC_FILTER_OP = 1018,
    IDC_SET_FILTER = 1019,
    IDC_RECORD_NAME = 1020,   // recording name
    IDC_SIGNAL_OFFSET = 1021, // signal offset ("Mod:")
    IDC_SEND_TEXT = 1022,     // free-text command
    IDC_LOG_VIEW = 1023,      // the log view: made by the panel, not by its template
    // Static texts have no id of their own.
    IDC_STATIC = -1,
};

// Timers of the main window.
enum TimerId : int {
    kArrivalTimer = 4096,  // armed when a device arrives; no second arming until it fires
    kAutoSendTimer = 4098, // periodic free-text send (message 2737)
    kSilenceTimer = 4099,  // restarted by every received line; fires when the receiver is silent
};

} // namespace fixscope
