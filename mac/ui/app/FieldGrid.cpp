#include "FieldGrid.h"

#include "FieldFont.h"
#include "FieldFontFit.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {
// Texts are measured at this size to weigh the two columns: large enough that
// rounding does not matter.
constexpr int kMeasureSize = 100;

// Fits a field's font whenever the field changes size: the window's resize
// reaches the fields only once the layout has placed them, and the first
// placement may come after the window's first resize.
class RefitOnResize : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) FieldFont::fit(static_cast<QWidget*>(watched));
        return false;
    }
};

// A size policy that leaves the text out of the layout, keeping the stretch.
void ignoreText(QWidget* field) {
    QSizePolicy policy = field->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    policy.setVerticalPolicy(QSizePolicy::Ignored);
    policy.setHorizontalStretch(0);
    field->setSizePolicy(policy);
}
} // namespace

void FieldGrid::arrange(QGridLayout* grid, const std::vector<Row>& rows) {
    if (!grid) return;
    auto* refit = new RefitOnResize(grid);
    int widestCaption = 0;
    QString widestCaptionText;
    for (const Row& row : rows) {
        if (!row.caption) continue;
        ignoreText(row.caption);
        row.caption->installEventFilter(refit);
        const int w = FieldFont::textWidth(row.caption, row.caption->text(), kMeasureSize);
        if (w > widestCaption) {
            widestCaption = w;
            widestCaptionText = row.caption->text();
        }
    }
    int widestValue = 0;
    for (const Row& row : rows) {
        // Every caption is fitted as if it were the widest: the captions then
        // share one size, as they do in a window wide enough for all of them.
        if (row.caption) FieldFont::setWidestText(row.caption, widestCaptionText);
        if (!row.value) continue;
        ignoreText(row.value);
        row.value->installEventFilter(refit);
        QString widest;
        int width = -1;
        for (const QString& sample : row.samples) {
            const int w = FieldFont::textWidth(row.value, sample, kMeasureSize);
            if (w > width) {
                width = w;
                widest = sample;
            }
        }
        FieldFont::setWidestText(row.value, widest);
        widestValue = std::max(widestValue, width);
        // A text wider than the samples (a speed above 999.9) gets a smaller
        // font at once rather than being cut until the next resize.
        QLineEdit* value = row.value;
        QObject::connect(value, &QLineEdit::textChanged, value, [value] { FieldFont::fit(value); });
    }
    const FieldFontFit::Stretch stretch = FieldFontFit::columnStretch(widestCaption, widestValue);
    grid->setColumnStretch(0, stretch.caption);
    grid->setColumnStretch(1, stretch.value);
}
