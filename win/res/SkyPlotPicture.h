#pragma once
// fixscope's sky-plot background (155 x 155 in the window's units, 16
// colours) and its program icon, drawn from fixed formulas: the same picture
// on every run, at any device pixel ratio.
#include <QImage>

namespace fixres {

inline constexpr int kSkyPlotSize = 155;

// The sky plot drawn for a screen of device pixel ratio `scale`: ceil(155 x
// scale) pixels square, with that device pixel ratio set, so that it covers
// the same 155 x 155 units sharply at any scale. At scale 1 it is the picture
// the window always showed (win/res/skyplot.png).
QImage SkyPlotPicture(double scale);

// The program icon, `size` pixels square: the sky plot scaled down smoothly.
QImage SkyPlotIcon(int size);

} // namespace fixres
