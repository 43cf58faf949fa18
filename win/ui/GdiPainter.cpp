#include "GdiPainter.h"

#include <QImage>
#include <QPainter>

namespace fixui {
namespace {

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QRect ToQRect(const RECT& r) {
    // GDI rectangles exclude their right and bottom edges.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

GdiPainter::GdiPainter(QPainter& painter) : painter_(painter) {
    painter_.setFont(PanelFont());
}

QFont GdiPainter::PanelFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

void GdiPainter::FillRect(const RECT& rect, COLORREF brush) {
    // Like GDI, an inverted rectangle fills nothing.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    painter_.fillRect(ToQRect(rect), ToQColor(brush));
}

Pen GdiPainter::SelectPen(const Pen& pen) {
    Pen old = pen_;
    pen_ = pen;
    return old;
}

void GdiPainter::Ellipse(const RECT& box) {
    QPen pen(ToQColor(pen_.colour));
    pen.setWidth(pen_.width);
    pen.setStyle(pen_.dashed ? Qt::DashLine : Qt::SolidLine);
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(pen);
    painter_.setBrush(Qt::white);
    QRect r = ToQRect(box);
    painter_.drawEllipse(r.adjusted(0, 0, -1, -1));
    painter_.restore();
}

void GdiPainter::FilledEllipse(const RECT& box, COLORREF colour) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToQColor(colour));
    painter_.drawEllipse(ToQRect(box).adjusted(0, 0, -1, -1));
    painter_.restore();
}

void GdiPainter::DrawText(std::u16string_view text, const RECT& rect, unsigned flags,
                          COLORREF ink) {
    // Without DT_SINGLELINE the vertical centring flag has no effect: the text
    // sits at the top of its rectangle.
    int align = Qt::AlignTop;
    if (flags & DT_SINGLELINE && flags & DT_VCENTER) align = Qt::AlignVCenter;
    align |= (flags & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    painter_.save();
    painter_.setPen(QColor(GetRValue(ink), GetGValue(ink), GetBValue(ink)));
    painter_.drawText(ToQRect(rect), align,
                      QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    painter_.restore();
}

void GdiPainter::BitBlt(int x, int y, const QImage& image) {
    painter_.drawImage(x, y, image);
}

} // namespace fixui
