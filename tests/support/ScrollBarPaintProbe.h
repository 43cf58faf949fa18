#pragma once
// A style for scroll bar tests: paints as Fusion does and notes, for every
// scroll bar it paints, how many device pixels the surface painted on spans
// along the bar. A bar painted whole shows its own length; one painted in
// bands shows the bands' lengths.
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace fixtest {

class ScrollBarPaintProbe : public QProxyStyle {
  public:
    ScrollBarPaintProbe() : QProxyStyle(QStringLiteral("Fusion")) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control == CC_ScrollBar) {
            const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
            const QPaintDevice* device = painter->device();
            const bool horizontal = slider && slider->orientation == Qt::Horizontal;
            extents.push_back(horizontal ? device->width() : device->height());
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    mutable std::vector<int> extents;
};

// How two paintings of a scroll bar differ: the pixels that differ at all, and
// the largest difference of one colour channel. A shape cut at a band's edge
// is antialiased a little differently at its rounded corners; anything more
// would be a fault.
struct PictureDifference {
    int pixels = 0;
    int largest = 0;
};

inline PictureDifference Difference(const QImage& a, const QImage& b) {
    PictureDifference d;
    if (a.size() != b.size()) return {a.width() * a.height() + 1, 255};
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            const int channel =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (channel == 0) continue;
            ++d.pixels;
            d.largest = std::max(d.largest, channel);
        }
    return d;
}

// A banded bar and a plain QScrollBar, set up alike (range 0-100, page 20,
// `value`, `size`) and painted by the probe: what each painted on, and how
// their pictures differ.
struct BarPaintings {
    std::vector<int> whole;
    std::vector<int> bands;
    PictureDifference difference;
};

inline BarPaintings PaintAlike(QScrollBar& banded, QSize size, int value) {
    ScrollBarPaintProbe style;
    QScrollBar plain(banded.orientation());
    for (QScrollBar* bar : {&plain, &banded}) {
        bar->setStyle(&style);
        bar->setRange(0, 100);
        bar->setPageStep(20);
        bar->setValue(value);
        bar->resize(size);
    }
    BarPaintings paintings;
    const QImage whole = plain.grab().toImage();
    paintings.whole.swap(style.extents);
    const QImage inBands = banded.grab().toImage();
    paintings.bands.swap(style.extents);
    paintings.difference = Difference(inBands, whole);
    banded.setStyle(nullptr);
    return paintings;
}

} // namespace fixtest
