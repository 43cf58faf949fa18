#include "CRestoreDlg.h"

#include "GdiPainter.h"
#include "SkyPlotPicture.h"
#include "StatusPanelDescription.h"
#include "Window.h"

#include <QString>

namespace fixui {
namespace {

const fixscope::DisplayState kBlankState{};

// The sky-plot rings' pen: dashed, two pixels wide.
constexpr int kRingPenWidth = 2;

} // namespace

void CRestoreDlg::SetBackground(const QImage& image) {
    // Kept in the screen's own format: a paint then copies it as it is, where
    // a 16-colour picture would be converted again at every paint.
    background_ = image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

void CRestoreDlg::Invalidate() {
    if (!hwnd) return;
    hwnd->Invalidate();
    Describe();
}

// The panel is one picture: a screen reader learns what it shows from its
// accessible description, which changes (and tells assistive technology so)
// only when the words do.
void CRestoreDlg::Describe() {
    const StatusInputs in = inputs_ ? inputs_() : StatusInputs{};
    const std::u16string words = DescribeStatusPanel(in.state ? *in.state : kBlankState, in.stale);
    const QString text = QString::fromStdU16String(words);
    if (hwnd->accessibleName().isEmpty()) hwnd->setAccessibleName(QStringLiteral("Status"));
    if (hwnd->accessibleDescription() != text) hwnd->setAccessibleDescription(text);
}

std::vector<DrawPrimitive> CRestoreDlg::CurrentPicture() const {
    StatusInputs in = inputs_ ? inputs_() : StatusInputs{};
    RECT client = hwnd ? hwnd->ClientRect() : RECT{};
    return PaintStatusPanel(in.state ? *in.state : kBlankState, in.recording, in.signalOffset,
                            client, in.stale, in.positionFormat);
}

LRESULT CRestoreDlg::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        hwnd->SetRepaintCheck([this] { return CurrentPicture() != painted_; });
        Invalidate();
        return 1;
    case WM_PAINT: {
        GdiPainter* gdi = hwnd->PaintContext();
        if (!gdi) return 0;
        ++paintCount_;
        // The window moved to a screen of another scale: the sky plot is
        // drawn for it rather than scaled up (blocky) or down (speckled).
        const qreal ratio = hwnd->devicePixelRatioF();
        if (!background_.isNull() && background_.devicePixelRatio() != ratio)
            SetBackground(fixres::SkyPlotPicture(ratio));
        painted_ = CurrentPicture();
        for (const DrawPrimitive& p : painted_) {
            switch (p.kind) {
            case DrawPrimitive::Kind::FillRect:
                gdi->FillRect(p.rect, p.colour);
                break;
            case DrawPrimitive::Kind::Text:
                gdi->DrawText(p.text, p.rect, p.flags, p.colour);
                break;
            case DrawPrimitive::Kind::FilledEllipse:
                gdi->FilledEllipse(p.rect, p.colour);
                break;
            case DrawPrimitive::Kind::Blit:
                gdi->BitBlt(p.rect.left, p.rect.top, background_);
                break;
            case DrawPrimitive::Kind::Ellipse: {
                Pen previous = gdi->SelectPen(Pen{p.colour, kRingPenWidth, true});
                gdi->Ellipse(p.rect);
                gdi->SelectPen(previous);
                break;
            }
            }
        }
        return 0;
    }
    case WM_COMMAND:
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace fixui
