#include "SkyPickFilter.h"

#include "DrawListWidget.h"
#include "DrawReplay.h"
#include "SkyPick.h"

#include <QMouseEvent>

SkyPickFilter::SkyPickFilter(DrawListWidget* skyView, Picked picked)
    : QObject(skyView), view_(skyView), picked_(std::move(picked)) {
    skyView->installEventFilter(this);
}

bool SkyPickFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The list's origin is at the bottom left, y upward.
        const PointF at{float(mouse->position().x()),
                        float(view_->height() - mouse->position().y())};
        if (const auto picked = SkyPickAt(view_->drawList(), at, qtTextMeasure(view_))) {
            current_ = current_ == picked ? std::nullopt : picked;
            picked_(current_);
        }
    }
    return QObject::eventFilter(watched, event);
}
