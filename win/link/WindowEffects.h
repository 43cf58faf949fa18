#pragma once
// What the receiver link needs from fixscope's window: the decoder's effects on
// the log view and the panels, the controls the command set and the recording
// read and change, the auto-send timer and the choice of a replay file.
// The window layer implements it on the user-interface thread; tests implement
// it with a recorder of calls. Every call is made on the thread that runs
// DecodeLine and the command handlers (the user-interface thread).
#include "FixscopeIds.h"
#include "ReplayFileChooser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fixscope {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kGreen{0, 255, 0};

class WindowEffects : public ReplayFileChooser {
  public:
    // Log view.
    virtual void SetLogColour(Colour colour) = 0;         // colour of the next appended text
    virtual void AppendLog(std::u16string_view text) = 0; // at the current selection
    virtual void ClearLog() = 0;                          // empty it (and give it focus)
    virtual int LogLineCount() = 0;
    virtual void ReplaceLog(std::u16string_view text) = 0; // whole text ("Lost Data")

    // Panels and main window.
    virtual void SetCheckBox(int controlId, bool checked) = 0;              // 1011, 1012, 1013
    virtual void SetFieldText(int controlId, std::u16string_view text) = 0; // 1005, 1006
    // The field's text, at most maxUnits units (longer texts are cut).
    virtual std::u16string GetFieldText(int controlId, std::size_t maxUnits) = 0; // 1016, 1020-1022
    virtual void EnableControl(int controlId, bool enabled) = 0;                  // 1020, 1021
    virtual void RepaintStatus() = 0; // status panel repaints from ReceiverState
    virtual void SetTitle(std::u16string_view title) = 0;

    // Timer 4098: periodic; on expiry the window calls CLinkSession::OnTimer(4098).
    virtual void StartTimer(int timerId, std::uint32_t periodMs) = 0;
    virtual void KillTimer(int timerId) = 0;

    // ChooseReplayFile() comes from ReplayFileChooser.
};

} // namespace fixscope
