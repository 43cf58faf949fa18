#pragma once
// A text field that holds an optional value and shows the text its formatter
// gives for it. Text typed into the field never becomes a value: when editing
// ends, the formatter refuses the text and the field shows its value again.
#include <QLineEdit>
#include <QVariant>

class NSFormatter;

class FormattedField : public QLineEdit {
    Q_OBJECT
  public:
    explicit FormattedField(QWidget* parent = nullptr);

    // The formatter is not owned; it must outlive the field (or be replaced).
    void setFormatter(const NSFormatter* formatter);
    const NSFormatter* formatter() const { return formatter_; }

    // An invalid QVariant clears the value.
    void setObjectValue(const QVariant& value);
    QVariant objectValue() const { return value_; }

    // Shows a plain text and clears the value (for fields without a formatter).
    void setStringValue(const QString& text);

    // An out-of-date value (the receiver has no fix) is drawn in the
    // palette's colour of disabled text, so it reads as grey in a light and
    // in a dark theme alike.
    void setStale(bool stale);
    bool stale() const { return stale_; }

  private:
    void refresh();
    void editingDone();

    const NSFormatter* formatter_ = nullptr;
    QVariant value_;
    QString plainText_;
    bool stale_ = false;
};
