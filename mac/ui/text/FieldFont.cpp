#include "FieldFont.h"

#include "FieldFontFit.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVariant>

#include <algorithm>

namespace {
// The widget property that holds a field's sample text.
constexpr char kWidestProperty[] = "fieldWidestText";
// The widget property that remembers the last fit: height, room, sample, size,
// and whether the sample alone bounds the size (it fills the field's height,
// or the sample at one size more would not fit).
constexpr char kLastFitProperty[] = "fieldLastFit";
// QLineEdit keeps this many pixels free on each side of its text.
constexpr int kLineEditInnerMargin = 2;
// ... and a pixel after the text for the cursor.
constexpr int kLineEditCursor = 1;

QString textOf(const QWidget* field) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(field)) return label->text();
    return {};
}
} // namespace

QFont FieldFont::boldFont(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

void FieldFont::setWidestText(QWidget* field, const QString& sample) {
    if (field) field->setProperty(kWidestProperty, sample);
}

QString FieldFont::widestText(const QWidget* field) {
    return field ? field->property(kWidestProperty).toString() : QString();
}

int FieldFont::textRoom(const QWidget* field) {
    if (!field) return 0;
    int room = field->contentsRect().width();
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) {
        const QMargins margins = edit->textMargins();
        room -= margins.left() + margins.right() + 2 * kLineEditInnerMargin;
        if (edit->hasFrame())
            room -= 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    } else if (const auto* label = qobject_cast<const QLabel*>(field)) {
        room -= 2 * label->margin() + std::max(0, label->indent());
    }
    return room;
}

int FieldFont::textWidth(const QWidget* field, const QString& text, int pixelSize) {
    const QFontMetrics metrics(boldFont(pixelSize));
    int width = metrics.horizontalAdvance(text);
    if (qobject_cast<const QLineEdit*>(field))
        width += kLineEditCursor + std::max(0, -metrics.minLeftBearing()) +
                 std::max(0, -metrics.minRightBearing());
    return width;
}

void FieldFont::fit(QWidget* field) {
    if (!field) return;
    const QString own = textOf(field);
    const QString sample = widestText(field);
    const int height = field->height();
    const int room = textRoom(field);
    // A value field's text changes with every burst. While the sample bounds
    // the size and the new text fits at it, the fit would give the same size
    // again: one measurement instead of a search over sizes.
    const QVariantList last = field->property(kLastFitProperty).toList();
    if (last.size() == 5 && last[0].toInt() == height && last[1].toInt() == room &&
        last[2].toString() == sample && last[4].toBool()) {
        const int lastSize = last[3].toInt();
        if (field->font().pixelSize() == lastSize &&
            (own.isEmpty() || textWidth(field, own, lastSize) <= room))
            return;
    }
    const auto widthAt = [&](int size) {
        return std::max(textWidth(field, own, size), textWidth(field, sample, size));
    };
    const int size = FieldFontFit::pixelSize(height, room, widthAt);
    if (size <= 0) return;
    const bool sampleBounds =
        size == height - FieldFontFit::kHeightMargin || textWidth(field, sample, size + 1) > room;
    field->setProperty(kLastFitProperty, QVariantList{height, room, sample, size, sampleBounds});
    // Setting an equal font again would still relayout and repaint the window.
    const QFont font = boldFont(size);
    if (field->font() != font) field->setFont(font);
}
