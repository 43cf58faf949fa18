#pragma once
// The status panel (dialog 107): paints the decoded receiver state over the
// sky-plot picture. The picture is computed by PaintStatusPanel; this panel
// only replays it.
#include "CWnd.h"
#include "StatusPanelPainting.h"

#include <QImage>

#include <functional>

namespace fixui {

// What a paint reads: the display state and the recording's offset.
struct StatusInputs {
    const fixscope::DisplayState* state = nullptr;
    bool recording = false;
    int signalOffset = 0;
    bool stale = false; // the receiver fell silent: values shown as old
    fixscope::PositionFormat positionFormat = fixscope::PositionFormat::Ddm;
};

class CRestoreDlg : public CWnd {
  public:
    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetInputs(std::function<StatusInputs()> inputs) { inputs_ = std::move(inputs); }
    // Bitmap 102, made and released by the main window. A paint on a screen
    // of another device pixel ratio draws it again for that ratio.
    void SetBackground(const QImage& image);
    const QImage& Background() const { return background_; }
    // Repaint request: coalesced, at most once per screen refresh, and left
    // out when the picture is the one painted last (a receiver repeats most
    // values every second; a line that changes nothing costs no paint).
    // The panel's accessible description follows at once.
    void Invalidate();

    // The picture the next paint draws.
    std::vector<DrawPrimitive> CurrentPicture() const;
    int PaintCount() const { return paintCount_; }

  private:
    void Describe();

    std::function<StatusInputs()> inputs_;
    QImage background_;
    std::vector<DrawPrimitive> painted_; // the picture of the last paint
    int paintCount_ = 0;
};

} // namespace fixui
