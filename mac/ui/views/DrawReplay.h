#pragma once

#include "DrawList.h"

#include <QFont>

class QPainter;
class QPalette;
class QPaintDevice;

// The Qt font for a drawing font on a device of the given logical resolution.
// Drawing sizes are points of 1/72 inch at one device-independent pixel each, so
// the Qt size is scaled to come out at that many pixels whatever the DPI.
QFont qtFont(const Font& font, qreal logicalDpi);

// Measures texts as they are drawn on the device (which must outlive the measure).
TextMeasure qtTextMeasure(const QPaintDevice* device);

// Paints a draw list onto a painter whose device is `viewHeight` high, turning the
// list's bottom-left origin into Qt's top-left one. The list's text and
// background colours come from `palette` when one is given.
void replayDrawList(QPainter& painter, const DrawList& list, float viewHeight,
                    const QPalette* palette = nullptr);
