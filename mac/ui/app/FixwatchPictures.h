#pragma once
// fixwatch's pictures, drawn as shapes (no text, so they do not depend on
// installed fonts) at any resolution: the splash drawer's picture (a
// receiver's view of the night sky with satellites over a range of hills) and
// the application icon (a compass dial with the data-ready lamp).
#include <QImage>

namespace fixwatch_pictures {

// The splash picture's side in the window's units.
inline constexpr int kSplashSize = 200;

// The splash picture for a screen of device pixel ratio `scale`: ceil(200 x
// scale) pixels square with that device pixel ratio set, so that it covers
// 200 x 200 units sharply.
QImage splashPicture(double scale);

// The application icon, `size` pixels square, drawn for that size.
QImage applicationIcon(int size);

} // namespace fixwatch_pictures
