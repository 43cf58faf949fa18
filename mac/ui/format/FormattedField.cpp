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

void FormattedField::refresh() {
    if (!formatter_ || !value_.isValid()) {
        setText(value_.isValid() ? value_.toString() : plainText_);
        return;
    }
    // A formatter that has no text for the value leaves the field empty.
    setText(formatter_->stringForObjectValue(value_).value_or(QString()));
}

void FormattedField::editingDone() {
    QVariant typed;
    if (formatter_ && formatter_->getObjectValue(&typed, text(), nullptr)) {
        value_ = typed;
        plainText_.clear();
    }
    refresh();
}
