#include "Drawer.h"

#include "DrawerPlacement.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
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
    if (!content_) return;
    if (isOpen()) {
        takeFocus();
        return;
    }
    focusWanted_ = true;
    content_->show();
}

void Drawer::close() {
    if (content_) content_->hide();
}

void Drawer::toggle() {
    isOpen() ? close() : open();
}

QWidget* Drawer::firstControl() const {
    if (!content_) return nullptr;
    // The focus chain of the panel, in the Tab order its layout set.
    for (QWidget* w = content_->nextInFocusChain(); w && w != content_; w = w->nextInFocusChain()) {
        if (!content_->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(content_))
            return w;
    }
    return nullptr;
}

void Drawer::takeFocus() {
    focusWanted_ = false;
    QWidget* first = firstControl();
    if (!first) return;
    activateWindow();
    first->setFocus(Qt::TabFocusReason);
}

void Drawer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        parentWindow_->activateWindow();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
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
                keepOnScreen();
                slide_.stop();
                applyOpenness(1.0);
                show();
                if (focusWanted_) takeFocus();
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
    if (shown && takesFocusWhenShown_) focusWanted_ = true;
    if (!shown) focusWanted_ = false;
    if (!parentWindow_->isVisible()) {
        // Placed when the window appears.
        openness_ = shown ? 1.0 : 0.0;
        return;
    }
    const double target = shown ? 1.0 : 0.0;
    if (shown) keepOnScreen();
    if (gSlideMs == 0) {
        applyOpenness(target);
        setVisible(shown);
        if (shown && focusWanted_) takeFocus();
        return;
    }
    if (shown) {
        applyOpenness(openness_);
        show();
        if (focusWanted_) takeFocus();
    }
    slide_.setStartValue(openness_);
    slide_.setEndValue(target);
    slide_.setDuration(int(gSlideMs * std::abs(target - openness_)) + 1);
    slide_.start();
}

void Drawer::follow() {
    if (isVisible()) applyOpenness(openness_);
}

QSize Drawer::panelSize() const {
    return layout()->sizeHint().expandedTo(layout()->minimumSize());
}

QRect Drawer::availableArea() const {
    const QScreen* screen = parentWindow_->screen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {
// The other drawers of the same window that are open.
std::vector<const Drawer*> openSiblings(const QWidget* window, const Drawer* self) {
    std::vector<const Drawer*> open;
    for (const Drawer* drawer : window->findChildren<Drawer*>(Qt::FindDirectChildrenOnly))
        if (drawer != self && drawer->isOpen()) open.push_back(drawer);
    return open;
}
} // namespace

QSize Drawer::placedSize() const {
    const QSize wanted = panelSize();
    const QRect available = availableArea();
    if (available.isEmpty()) return wanted;
    const bool sideways = DrawerPlacement::sideways(edge_);
    const auto along = [sideways](const QSize& size) {
        return sideways ? size.width() : size.height();
    };
    const QRect frame = parentWindow_->frameGeometry();
    const int room =
        sideways ? available.width() - frame.width() : available.height() - frame.height();
    std::vector<DrawerPlacement::Extent> extents{{along(wanted), along(layout()->minimumSize())}};
    for (const Drawer* other : openSiblings(parentWindow_, this))
        if (DrawerPlacement::sideways(other->edge()) == sideways)
            extents.push_back({along(other->panelSize()), along(other->layout()->minimumSize())});
    const int size = DrawerPlacement::shareRoom(room, extents).front();
    return sideways ? QSize(size, wanted.height()) : QSize(wanted.width(), size);
}

Drawer::Edge Drawer::dockedEdge() const {
    bool oppositeFree = true;
    for (const Drawer* other : openSiblings(parentWindow_, this))
        if (other->edge() == DrawerPlacement::opposite(edge_)) oppositeFree = false;
    return DrawerPlacement::dockedEdge(edge_, availableArea(), parentWindow_->frameGeometry(),
                                       placedSize(), oppositeFree);
}

QRect Drawer::fullGeometry() const {
    return DrawerPlacement::dockedGeometry(dockedEdge(), parentWindow_->frameGeometry(),
                                           placedSize());
}

void Drawer::keepOnScreen() {
    if (!parentWindow_->isVisible()) return;
    std::vector<DrawerPlacement::OpenDrawer> open;
    if (isOpen()) open.push_back({edge_, placedSize()});
    for (const Drawer* other : openSiblings(parentWindow_, this))
        open.push_back({other->edge(), other->placedSize()});
    const QPoint shift =
        DrawerPlacement::windowShift(availableArea(), parentWindow_->frameGeometry(), open);
    if (!shift.isNull()) parentWindow_->move(parentWindow_->pos() + shift);
}

// A partly open drawer shows the edge of the panel nearest the window growing
// out of it: the geometry is cut on the side away from the window.
void Drawer::applyOpenness(double openness) {
    openness_ = std::clamp(openness, 0.0, 1.0);
    QRect full = fullGeometry();
    const Edge edge = dockedEdge();
    const int w = std::max(1, int(full.width() * openness_ + 0.5));
    const int h = std::max(1, int(full.height() * openness_ + 0.5));
    switch (edge) {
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
