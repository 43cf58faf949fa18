#pragma once
// Base of fixwatch's display formatters: a value object in, the text a field
// shows out. The value object is a QVariant: an invalid QVariant stands for "no
// object", a numeric QVariant for a number object.
#include <QChar>
#include <QString>
#include <QVariant>
#include <optional>

class NSFormatter {
  public:
    virtual ~NSFormatter() = default;

    // The text for the value; no text at all (not even an empty one) when the
    // formatter cannot show this value.
    virtual std::optional<QString> stringForObjectValue(const QVariant& value) const = 0;

    // Text typed into a field is never turned back into a value: the fields are
    // display-only. Answers false and writes nothing through the out-arguments.
    virtual bool getObjectValue(QVariant* value, const QString& string,
                                QString* errorDescription) const;

    // The degree mark of positions and courses: the masculine ordinal indicator,
    // as the receiver monitor has always shown it (not U+00B0).
    static constexpr QChar kDegreeMark{0x00BA};
    // The minutes mark of positions.
    static constexpr QChar kMinutesMark{u'\''};

  protected:
    // The number's single-precision value, or nothing when the object is absent
    // or is not a number object.
    static std::optional<float> floatValue(const QVariant& value);
};
