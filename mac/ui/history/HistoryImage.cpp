#include "HistoryImage.h"

#include "DrawReplay.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>

QImage HistoryImage(const HistoryChartState& state, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const TextMeasure measure = qtTextMeasure(&image);
    const DrawList list = HistoryChart::draw(state, SizeF{float(width), float(height)}, measure);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    replayDrawList(painter, list, float(height));
    painter.end();
    return image;
}

bool HistoryWriteImage(const QImage& image, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

bool HistoryWriteText(const QString& text, const QString& path, QString* error) {
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
