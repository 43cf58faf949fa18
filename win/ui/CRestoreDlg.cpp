#include "CRestoreDlg.h"

#include "GdiPainter.h"
#include "StatusPanelDescription.h"
#include "Window.h"

#include <QString>

namespace fixui {
namespace {

const fixscope::DisplayState kBlankState{};

// The sky-plot rings' pen: dashed, two pixels wide.
constexpr int kRingPenWidth = 2;

} // namespace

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
                            client, in.stale);
}

LRESULT CRestoreDlg::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        Invalidate();
        return 1;
    case WM_PAINT: {
        GdiPainter* gdi = hwnd->PaintContext();
        if (!gdi) return 0;
        ++paintCount_;
        for (const DrawPrimitive& p : CurrentPicture()) {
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
