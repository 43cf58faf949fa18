#pragma once
// Fits the font of one of the main window's fields (a caption QLabel or a value
// QLineEdit) to the field: the bold system font at the field's height - 8
// pixels, smaller when the field's widest text would not fit its width
// otherwise (FieldFontFit holds the arithmetic).
//
// The widest text is the field's own text or the sample it was given, whichever
// is wider: with a sample of the widest value a field shows, its font stays the
// same while its values change.
#include <QString>

class QFont;
class QWidget;

class FieldFont {
  public:
    FieldFont() = delete;

    static void fit(QWidget* field);

    static void setWidestText(QWidget* field, const QString& sample);
    static QString widestText(const QWidget* field);

    // The bold system font at a pixel size.
    static QFont boldFont(int pixelSize);
    // The pixels of width the field has for its text, and the width a text
    // takes in it at a pixel size (a line edit also needs a pixel for its
    // cursor and the overhang of the outermost glyphs).
    static int textRoom(const QWidget* field);
    static int textWidth(const QWidget* field, const QString& text, int pixelSize);
};
