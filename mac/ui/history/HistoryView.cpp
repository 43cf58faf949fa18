#include "HistoryView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int kPreferredWidth = 640;
constexpr int kPreferredHeight = 440;
constexpr int kMinimumWidth = 360;
constexpr int kMinimumHeight = 300;
// Page Up/Down move the cursor by this share of the shown samples.
constexpr std::size_t kPageParts = 10;
} // namespace

HistoryView::HistoryView(QWidget* parent) : DrawListWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void HistoryView::setState(HistoryChartState state) {
    state_ = std::move(state);
    setNeedsDisplay();
}

QSize HistoryView::sizeHint() const {
    return {kPreferredWidth, kPreferredHeight};
}

QSize HistoryView::minimumSizeHint() const {
    return {kMinimumWidth, kMinimumHeight};
}

DrawList HistoryView::buildDrawList(SizeF size, const TextMeasure& measure) const {
    return HistoryChart::draw(state_, size, measure);
}

void HistoryView::moveCursor(std::size_t index) {
    if (state_.samples.empty()) return;
    index = std::min(index, state_.samples.size() - 1);
    if (state_.cursor == index) return;
    state_.cursor = index;
    setNeedsDisplay();
    emit cursorMoved(index);
}

void HistoryView::keyPressEvent(QKeyEvent* event) {
    const std::size_t n = state_.samples.size();
    if (n == 0) {
        DrawListWidget::keyPressEvent(event);
        return;
    }
    const std::size_t at = state_.cursor.value_or(n - 1);
    const std::size_t page = std::max<std::size_t>(1, n / kPageParts);
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(at > 0 ? at - 1 : 0);
        break;
    case Qt::Key_Right:
        moveCursor(at + 1);
        break;
    case Qt::Key_PageUp:
        moveCursor(at > page ? at - page : 0);
        break;
    case Qt::Key_PageDown:
        moveCursor(at + page);
        break;
    case Qt::Key_Home:
        moveCursor(0);
        break;
    case Qt::Key_End:
        moveCursor(n - 1);
        break;
    default:
        DrawListWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void HistoryView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (const auto i = HistoryChart::sampleAt(state_, float(event->position().x()), float(width())))
        moveCursor(*i);
}
