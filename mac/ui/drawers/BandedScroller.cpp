#include "BandedScroller.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

BandedScroller::BandedScroller(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void BandedScroller::paintEvent(QPaintEvent* event) {
    const bool vertical = orientation() == Qt::Vertical;
    const int length = vertical ? height() : width();
    const int step = std::max(1, static_cast<int>(std::floor(kBandPixels / devicePixelRatioF())));
    if (underMouse() || isSliderDown() || repeatAction() != SliderNoAction || length <= step) {
        QScrollBar::paintEvent(event);
        return;
    }
    // What QScrollBar draws when no part is hovered or pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    QPainter painter(this);
    for (int start = 0; start < length; start += step) {
        const int size = std::min(step, length - start);
        const QRect band =
            vertical ? QRect(0, start, width(), size) : QRect(start, 0, size, height());
        if (event->region().intersects(band)) paintBand(painter, option, band);
    }
}

void BandedScroller::paintBand(QPainter& painter, const QStyleOptionSlider& option,
                               const QRect& band) {
    const qreal ratio = devicePixelRatioF();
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
