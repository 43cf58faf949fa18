#pragma once
// The PNG export of the history drawer: the charts drawn afresh onto an image
// of the given size (white background, black texts, whatever the window's
// theme), and the image and CSV written to files.
#include "HistoryChart.h"

#include <QImage>
#include <QString>

QImage HistoryImage(const HistoryChartState& state, int width, int height);
// False (and `error` says why) when the file cannot be written.
bool HistoryWriteImage(const QImage& image, const QString& path, QString* error);
bool HistoryWriteText(const QString& text, const QString& path, QString* error);
