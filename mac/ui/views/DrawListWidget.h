#pragma once

#include "DrawList.h"

#include <QWidget>

class QTimer;

// A widget that paints a draw list. A subclass builds the list from its state; the
// list is rebuilt only after setNeedsDisplay() or a resize, so painting only replays.
class DrawListWidget : public QWidget {
  public:
    explicit DrawListWidget(QWidget* parent = nullptr);

    // Marks the picture stale and asks for a repaint. Requests are gathered
    // for one screen refresh: the sentences of one burst, handed over one by
    // one, end in a single repaint.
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
    DrawList list_;
    bool stale_ = true;
    int rebuilds_ = 0;
};
