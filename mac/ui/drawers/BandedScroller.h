#pragma once
// A scroller of the monitor, painted in bands of a few dozen pixels along its
// length.
//
// The monitor's scrollers are repainted with every burst of sentences. Qt's
// raster engine hands a line or fill of more than about a hundred pixels, as
// the long edges of a scroller are, to its thread pool in pieces and waits for
// them: a handful of thread wake-ups per repaint, which at a receiver's pace
// cost more than the drawing itself. Drawn a band at a time into a small
// image, every fill stays on the user-interface thread. The picture is the one
// the style paints directly, but for the antialiasing of a few corner pixels
// of a shape cut at a band's edge.
//
// While the pointer is over it or it is being dragged or clicked, it paints as
// a plain QScrollBar: only QScrollBar knows which part is hovered or pressed.
#include <QImage>
#include <QScrollBar>

class BandedScroller : public QScrollBar {
    Q_OBJECT
  public:
    BandedScroller(Qt::Orientation orientation, QWidget* parent);

    // Device pixels per band along the scroller: fewer than the raster engine
    // splits.
    static constexpr int kBandPixels = 64;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void paintBand(QPainter& painter, const QStyleOptionSlider& option, const QRect& band);

    QImage band_;
};
