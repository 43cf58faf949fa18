#pragma once
// The receiver link's effects on fixscope's window, carried out on the panels:
// the log view, the WAAS box and version fields, the recording and auto-send
// controls, the status panel's repaint, the title and timer 4098.
#include "WindowEffects.h"

namespace fixui {

class CBaseWnd;

class MainWindowEffects : public fixscope::WindowEffects {
  public:
    explicit MainWindowEffects(CBaseWnd& owner) : owner_(owner) {}

    void SetLogColour(fixscope::Colour colour) override;
    void AppendLog(std::u16string_view text) override;
    void ClearLog() override;
    int LogLineCount() override;
    void ReplaceLog(std::u16string_view text) override;
    void SetCheckBox(int controlId, bool checked) override;
    void SetFieldText(int controlId, std::u16string_view text) override;
    std::u16string GetFieldText(int controlId, std::size_t maxUnits) override;
    void EnableControl(int controlId, bool enabled) override;
    void RepaintStatus() override;
    void SetTitle(std::u16string_view title) override;
    void StartTimer(int timerId, std::uint32_t periodMs) override;
    void KillTimer(int timerId) override;
    std::optional<std::string> ChooseReplayFile() override;
    std::shared_ptr<fixscope::ReplayGate> ReplayGateFor(int fd) override;

  private:
    CBaseWnd& owner_;
};

} // namespace fixui
