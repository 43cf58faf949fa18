#pragma once
// A scroll bar of the log view, painted in bands of a few dozen pixels along
// its length.
//
// The log's scroll bars are repainted with every burst of sentences. Qt's
// raster engine hands a line or fill of more than about a hundred pixels (the
// long edges of a scroll bar are such lines) to its thread pool in pieces and
// waits for them: a handful of thread wake-ups per repaint, which at a
// receiver's pace cost more than the drawing. Drawn a band at a time into a
// small image, each fill stays on this thread. The picture is the one the
// style paints directly, but for the antialiasing of a few corner pixels of a
// shape cut at a band's edge.
//
// While the pointer is over the bar or the bar is being used, it paints as a
// plain QScrollBar does: the style then shows the hovered or pressed part,
// which only QScrollBar knows.
#include <QImage>
#include <QScrollBar>

#include <vector>

namespace fixui {

class BandedScrollBar : public QScrollBar {
    Q_OBJECT
  public:
    BandedScrollBar(Qt::Orientation orientation, QWidget* parent);

    // The most device pixels one band spans along the bar: below the length
    // at which the raster engine starts to split a line.
    static constexpr int kBandPixels = 64;

    // The bands, in widget pixels, that cover a bar of `size` at a device
    // pixel ratio, along its orientation.
    static std::vector<QRect> Bands(QSize size, Qt::Orientation orientation, qreal ratio);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage band_;
};

} // namespace fixui
