#include "FormattedField.h"

#include "NSFormatter.h"

FormattedField::FormattedField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    connect(this, &QLineEdit::editingFinished, this, &FormattedField::editingDone);
}

void FormattedField::setFormatter(const NSFormatter* formatter) {
    formatter_ = formatter;
    refresh();
}

void FormattedField::setObjectValue(const QVariant& value) {
    value_ = value;
    plainText_.clear();
    refresh();
}

void FormattedField::setStringValue(const QString& text) {
    value_ = QVariant();
    plainText_ = text;
    refresh();
}

void FormattedField::setStale(bool stale) {
    if (stale == stale_) return;
    stale_ = stale;
    if (!stale) {
        setPalette(QPalette()); // the inherited palette again
        return;
    }
    QPalette grey = palette();
    const QColor disabled = grey.color(QPalette::Disabled, QPalette::Text);
    grey.setColor(QPalette::Active, QPalette::Text, disabled);
    grey.setColor(QPalette::Inactive, QPalette::Text, disabled);
    setPalette(grey);
}

void FormattedField::refresh() {
    QString shown;
    if (!formatter_ || !value_.isValid())
        shown = value_.isValid() ? value_.toString() : plainText_;
    else // a formatter that has no text for the value leaves the field empty
        shown = formatter_->stringForObjectValue(value_).value_or(QString());
    // The receiver repeats most values every second: an unchanged text costs
    // no repaint (a line edit repaints on every setText, changed or not).
    if (shown != text()) setText(shown);
}

void FormattedField::editingDone() {
    QVariant typed;
    if (formatter_ && formatter_->getObjectValue(&typed, text(), nullptr)) {
        value_ = typed;
        plainText_.clear();
    }
    refresh();
}
