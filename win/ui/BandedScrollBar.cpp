#include "BandedScrollBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace fixui {

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

std::vector<QRect> BandedScrollBar::Bands(QSize size, Qt::Orientation orientation, qreal ratio) {
    const bool vertical = orientation == Qt::Vertical;
    const int length = vertical ? size.height() : size.width();
    const int step = std::max(1, static_cast<int>(std::floor(kBandPixels / ratio)));
    std::vector<QRect> bands;
    for (int start = 0; start < length; start += step) {
        const int span = std::min(step, length - start);
        bands.push_back(vertical ? QRect(0, start, size.width(), span)
                                 : QRect(start, 0, span, size.height()));
    }
    return bands;
}

void BandedScrollBar::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    const std::vector<QRect> bands = Bands(size(), orientation(), ratio);
    const bool inUse = underMouse() || isSliderDown() || repeatAction() != SliderNoAction;
    if (inUse || bands.size() < 2) {
        QScrollBar::paintEvent(event);
        return;
    }
    // What QScrollBar::paintEvent draws when nothing is hovered or pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;

    QPainter painter(this);
    for (const QRect& band : bands) {
        if (!event->region().intersects(band)) continue;
        const QSize pixels(static_cast<int>(std::ceil(band.width() * ratio)),
                           static_cast<int>(std::ceil(band.height() * ratio)));
        if (band_.size() != pixels) {
            band_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            band_.setDevicePixelRatio(ratio);
        }
        band_.fill(Qt::transparent);
        {
            QPainter bandPainter(&band_);
            bandPainter.translate(-band.topLeft());
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &bandPainter, this);
        }
        painter.drawImage(band.topLeft(), band_);
    }
}

} // namespace fixui
