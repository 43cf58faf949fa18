#pragma once
// A GDI-like painter over QPainter: fill a rectangle with a brush colour, draw
// text in a rectangle with DrawText flags, an ellipse outlined with the
// selected pen and filled white, and a bitmap copied at its own size. Text is
// black (or the given ink) in the panel font, drawn without a background, clipped to its rectangle.
#include "WinTypes.h"

#include <QColor>
#include <QFont>

#include <string_view>

class QImage;
class QPainter;

namespace fixui {

struct Pen {
    COLORREF colour = RGB(0, 0, 0);
    int width = 1;
    bool dashed = false;
    friend bool operator==(const Pen&, const Pen&) = default;
};

class GdiPainter {
  public:
    explicit GdiPainter(QPainter& painter);

    void FillRect(const RECT& rect, COLORREF brush);
    // Returns the pen that was selected before.
    Pen SelectPen(const Pen& pen);
    void Ellipse(const RECT& box);
    // An ellipse filled with a colour, without an outline.
    void FilledEllipse(const RECT& box, COLORREF colour);
    void DrawText(std::u16string_view text, const RECT& rect, unsigned flags,
                  COLORREF ink = RGB(0, 0, 0));
    void BitBlt(int x, int y, const QImage& image);

    // The font of fixscope's panels (the stand-in for the system font).
    static QFont PanelFont();

  private:
    QPainter& painter_;
    Pen pen_;
};

} // namespace fixui
