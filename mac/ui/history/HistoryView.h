#pragma once
// The history drawer's chart widget: replays HistoryChart's list, and moves
// its cursor with Left/Right (one sample), Page Up/Down (a tenth of the span),
// Home and End (the oldest and newest sample), or a click. The controller
// reads the cursor's sample out (the readout under the charts and the
// widget's accessible description).
#include "DrawListWidget.h"
#include "HistoryChart.h"

class HistoryView : public DrawListWidget {
    Q_OBJECT
  public:
    explicit HistoryView(QWidget* parent = nullptr);

    // A new picture: repainted at the next refresh.
    void setState(HistoryChartState state);
    const HistoryChartState& state() const { return state_; }
    // The picture at another size (for the PNG export).
    DrawList drawListAt(SizeF size, const TextMeasure& measure) const {
        return buildDrawList(size, measure);
    }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // The user moved the cursor to this sample.
    void cursorMoved(std::size_t index);

  protected:
    DrawList buildDrawList(SizeF size, const TextMeasure& measure) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void moveCursor(std::size_t index);
    HistoryChartState state_;
};
