#pragma once

#include "DrawList.h"

#include <QElapsedTimer>
#include <QWidget>

class QTimer;

// A widget that paints a draw list. A subclass builds the list from its state; the
// list is rebuilt only after setNeedsDisplay() or a resize, so painting only replays.
class DrawListWidget : public QWidget {
  public:
    explicit DrawListWidget(QWidget* parent = nullptr);

    // Marks the picture stale and asks for a repaint. The requests of one
    // burst, handled in one go, end in a single repaint, and a view is
    // repainted at most once per screen refresh.
    void setNeedsDisplay();

    // The current picture (rebuilt first when stale).
    const DrawList& drawList();
    // How many times the picture has been rebuilt: a redraw count for tests.
    int rebuildCount() const { return rebuilds_; }

  protected:
    virtual DrawList buildDrawList(SizeF size, const TextMeasure& measure) const = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QTimer* repaint_;
    QElapsedTimer painted_; // since the last paint
    DrawList list_;
    bool stale_ = true;
    int rebuilds_ = 0;
};
