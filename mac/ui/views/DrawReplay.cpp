#include "DrawReplay.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStaticText>

#include <QHash>

namespace {

// Qt draws nothing sensible at a font size of zero or less.
constexpr float kSmallestFontSize = 1;

// Shaping a text is most of what drawing it costs, and the views draw the same
// few dozen texts (the compass figures, the satellite numbers) again with
// every burst of sentences: each text is shaped once per font and kept.
// The user-interface thread alone paints.
constexpr qsizetype kShapedTextsKept = 512;

const QStaticText& shapedText(const QString& text, const QFont& font) {
    static QHash<QString, QStaticText> shaped;
    const QString key = font.key() + QChar(u'\n') + text;
    if (const auto it = shaped.constFind(key); it != shaped.constEnd()) return *it;
    if (shaped.size() >= kShapedTextsKept) shaped.clear();
    QStaticText staticText(text);
    staticText.setTextFormat(Qt::PlainText);
    staticText.prepare(QTransform(), font);
    return *shaped.insert(key, staticText);
}

QColor qtColour(Colour c, const QPalette* palette) {
    if (palette) {
        // Texts and lines on the view's background, and the background a view
        // fills itself (the compass tape's, as a text field's).
        if (c.role == Colour::Role::Text) return palette->color(QPalette::WindowText);
        if (c.role == Colour::Role::Background) return palette->color(QPalette::Base);
    }
    return QColor(c.r, c.g, c.b, c.a);
}

// A rectangle of the view in Qt's top-down coordinates.
QRectF flipped(const RectF& r, float viewHeight) {
    return QRectF(r.x, viewHeight - r.y - r.height, r.width, r.height);
}

QPointF flipped(const PointF& p, float viewHeight) {
    return QPointF(p.x, viewHeight - p.y);
}

void applyPaint(QPainter& painter, const Paint& paint, const QPalette* palette) {
    if (paint.fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qtColour(paint.colour, palette));
    } else {
        painter.setPen(QPen(qtColour(paint.colour, palette), paint.lineWidth, Qt::SolidLine,
                            Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
    }
}

struct Replayer {
    QPainter& painter;
    float height;
    const QPalette* palette;

    void operator()(const FillRect& p) const {
        painter.fillRect(flipped(p.rect, height), qtColour(p.colour, palette));
    }

    void operator()(const Path& p) const {
        if (p.points.empty()) return;
        QPainterPath path(flipped(p.points.front(), height));
        for (std::size_t i = 1; i < p.points.size(); ++i)
            path.lineTo(flipped(p.points[i], height));
        if (p.closed || p.paint.fill) path.closeSubpath();
        applyPaint(painter, p.paint, palette);
        painter.drawPath(path);
    }

    void operator()(const Oval& p) const {
        applyPaint(painter, p.paint, palette);
        painter.drawEllipse(flipped(p.rect, height));
    }

    void operator()(const Arc& p) const {
        const RectF box{p.centre.x - p.radius, p.centre.y - p.radius, 2 * p.radius, 2 * p.radius};
        const QRectF square = flipped(box, height);
        // Counterclockwise in the view stays counterclockwise on screen after the
        // flip, which is also the sense of Qt's positive angles.
        QPainterPath path;
        path.arcMoveTo(square, p.startDegrees);
        path.arcTo(square, p.startDegrees, p.endDegrees - p.startDegrees);
        if (p.paint.fill) path.closeSubpath();
        applyPaint(painter, p.paint, palette);
        painter.drawPath(path);
    }

    void operator()(const Text& p) const {
        if (p.font.size < kSmallestFontSize || p.text.isEmpty()) return;
        QPaintDevice* device = painter.device();
        const QFont font = qtFont(p.font, device->logicalDpiY());
        const QFontMetricsF metrics(font, device);
        painter.setFont(font);
        painter.setPen(qtColour(p.colour, palette));
        // The text's line box stands on `at`: its baseline is the descent above
        // it, and its top the ascent above that.
        const qreal baseline = height - p.at.y - metrics.descent();
        painter.drawStaticText(QPointF(p.at.x, baseline - metrics.ascent()),
                               shapedText(p.text, font));
    }
};

} // namespace

QFont qtFont(const Font& font, qreal logicalDpi) {
    QFont f = font.face == Font::Face::Label ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                             : QFont(QStringLiteral("Helvetica"));
    const qreal dpi = logicalDpi > 0 ? logicalDpi : 96;
    f.setPointSizeF(std::max<qreal>(font.size, kSmallestFontSize) * 72.0 / dpi);
    return f;
}

TextMeasure qtTextMeasure(const QPaintDevice* device) {
    return [device](const QString& text, const Font& font) {
        const QFontMetricsF metrics(qtFont(font, device->logicalDpiY()), device);
        return SizeF{float(metrics.horizontalAdvance(text)), float(metrics.height())};
    };
}

void replayDrawList(QPainter& painter, const DrawList& list, float viewHeight,
                    const QPalette* palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Replayer replayer{painter, viewHeight, palette};
    for (const Primitive& p : list)
        std::visit(replayer, p);
    painter.restore();
}
