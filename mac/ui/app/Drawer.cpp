#include "Drawer.h"

#include <QEvent>
#include <QLayout>
#include <QVBoxLayout>

namespace {
// Long enough to see where the panel comes from, short enough not to wait for it.
int gSlideMs = 180;
} // namespace

void Drawer::setSlideDuration(int milliseconds) {
    gSlideMs = std::max(0, milliseconds);
}
int Drawer::slideDuration() {
    return gSlideMs;
}

Drawer::Drawer(QWidget* parentWindow, Edge edge)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint), parentWindow_(parentWindow),
      edge_(edge) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    // A sliding drawer is narrower than its panel for a moment.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setAutoFillBackground(true);
    parentWindow_->installEventFilter(this);
    connect(&slide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyOpenness(value.toDouble()); });
    connect(&slide_, &QVariantAnimation::finished, this, [this] {
        if (openness_ <= 0.0) hide();
    });
}

void Drawer::setContent(QWidget* content) {
    if (content_) content_->removeEventFilter(this);
    content_ = content;
    if (!content_) return;
    const bool shown = !content_->isHidden();
    layout()->addWidget(content_);
    content_->installEventFilter(this);
    // Re-parenting hides a widget; keep the state it had before.
    content_->setVisible(shown);
}

bool Drawer::isOpen() const {
    return content_ && !content_->isHidden();
}

void Drawer::open() {
    if (content_) content_->show();
}

void Drawer::close() {
    if (content_) content_->hide();
}

void Drawer::toggle() {
    isOpen() ? close() : open();
}

bool Drawer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_) {
        if (event->type() == QEvent::ShowToParent)
            contentShown(true);
        else if (event->type() == QEvent::HideToParent)
            contentShown(false);
    } else if (watched == parentWindow_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            follow();
            break;
        case QEvent::Show:
            if (isOpen()) {
                slide_.stop();
                applyOpenness(1.0);
                show();
            }
            break;
        case QEvent::Hide:
            slide_.stop();
            hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Drawer::contentShown(bool shown) {
    emit openChanged(shown);
    slide_.stop();
    if (!parentWindow_->isVisible()) {
        // Placed when the window appears.
        openness_ = shown ? 1.0 : 0.0;
        return;
    }
    const double target = shown ? 1.0 : 0.0;
    if (gSlideMs == 0) {
        applyOpenness(target);
        setVisible(shown);
        return;
    }
    if (shown) {
        applyOpenness(openness_);
        show();
    }
    slide_.setStartValue(openness_);
    slide_.setEndValue(target);
    slide_.setDuration(int(gSlideMs * std::abs(target - openness_)) + 1);
    slide_.start();
}

void Drawer::follow() {
    if (isVisible()) applyOpenness(openness_);
}

QRect Drawer::fullGeometry() const {
    const QSize wanted = layout()->sizeHint().expandedTo(layout()->minimumSize());
    return dockedGeometry(edge_, parentWindow_->frameGeometry(), wanted);
}

QRect Drawer::dockedGeometry(Edge edge, const QRect& frame, const QSize& panel) {
    switch (edge) {
    case Edge::Left:
        return {frame.left() - panel.width(), frame.top(), panel.width(), frame.height()};
    case Edge::Right:
        return {frame.right() + 1, frame.top(), panel.width(), frame.height()};
    case Edge::Top:
        return {frame.left(), frame.top() - panel.height(), frame.width(), panel.height()};
    case Edge::Bottom:
        return {frame.left(), frame.bottom() + 1, frame.width(), panel.height()};
    }
    return {};
}

// A partly open drawer shows the edge of the panel nearest the window growing
// out of it: the geometry is cut on the side away from the window.
void Drawer::applyOpenness(double openness) {
    openness_ = std::clamp(openness, 0.0, 1.0);
    QRect full = fullGeometry();
    const int w = std::max(1, int(full.width() * openness_ + 0.5));
    const int h = std::max(1, int(full.height() * openness_ + 0.5));
    switch (edge_) {
    case Edge::Left:
        full.setLeft(full.right() - w + 1);
        break;
    case Edge::Right:
        full.setWidth(w);
        break;
    case Edge::Top:
        full.setTop(full.bottom() - h + 1);
        break;
    case Edge::Bottom:
        full.setHeight(h);
        break;
    }
    setGeometry(full);
}
