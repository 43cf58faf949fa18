#pragma once
// The main window's rows of a caption and a value field.
//
// The rows' geometry comes from the window's size alone, never from their
// fonts: each field's font is fitted to the field (FieldFont), so a font that
// took part in the layout would change the field it was fitted to, and the
// fields would drift further with every resize. The width is shared between
// the caption column and the value column in proportion to the widest text of
// each, so that both run out of width at the same font size.
#include <QStringList>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;

class FieldGrid {
  public:
    FieldGrid() = delete;

    struct Row {
        QLabel* caption = nullptr;
        QLineEdit* value = nullptr;
        // Texts as wide as the widest the value field shows (its font is fitted
        // to the widest of them, and to a wider text of its own when one comes).
        QStringList samples;
    };

    // Column 0 of `grid` holds the captions, column 1 the values.
    static void arrange(QGridLayout* grid, const std::vector<Row>& rows);
};
