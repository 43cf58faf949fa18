// The field widget: it shows its value through its formatter and never takes
// typed text as a value.
#include "FormattedField.h"
#include "MacUiTestSupport.h"
#include "NSPositionFormatter.h"
#include "NSSogFormatter.h"
#include "QStringPrinter.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class FormattedFieldTest : public ::testing::Test {
  protected:
    void SetUp() override { testApp(); }
};

TEST_F(FormattedFieldTest, ShowsTheFormattersTextForItsValue) {
    NSSogFormatter sog;
    FormattedField field;
    field.setFormatter(&sog);
    EXPECT_EQ(field.text(), QString());
    field.setObjectValue(10.0);
    EXPECT_EQ(field.text(), QStringLiteral("11.5 MPH"));
    // A new unit shows at the next value, as the controller sets it.
    sog.setUnits(SpeedUnits::kNauticalMiles);
    field.setObjectValue(10.0);
    EXPECT_EQ(field.text(), QStringLiteral("10.0 KNOTS"));
    field.setObjectValue(QVariant());
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(field.objectValue().isValid());
}

TEST_F(FormattedFieldTest, AValueWithoutATextLeavesTheFieldEmpty) {
    NSPositionFormatter position(NSPositionFormatter::kLatitude, 2);
    FormattedField field;
    field.setFormatter(&position);
    field.setObjectValue(37.775);
    EXPECT_EQ(field.text(), QString());
    position.setFormat(1);
    field.setFormatter(&position);
    EXPECT_EQ(field.text(), QStringLiteral("37º46.50'N"));
}

TEST_F(FormattedFieldTest, TypedTextIsRefusedAndTheValueShownAgain) {
    NSSogFormatter sog;
    FormattedField field;
    field.setReadOnly(false);
    field.setFormatter(&sog);
    field.setObjectValue(10.0);
    field.show();
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("99"));
    EXPECT_EQ(field.text(), QStringLiteral("99"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.objectValue(), QVariant(10.0));
    EXPECT_EQ(field.text(), QStringLiteral("11.5 MPH"));
}

// A stale value is drawn in the palette's disabled-text grey, in a light and
// in a dark palette alike, and in the palette's own text colour again after.
TEST_F(FormattedFieldTest, StaleValueIsGreyInAnyPalette) {
    QPalette dark;
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 110, 110));
    QPalette light;
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Disabled, QPalette::Text, QColor(160, 160, 160));
    for (const QPalette& theme : {light, dark}) {
        QWidget window;
        window.setPalette(theme);
        FormattedField field(&window);
        field.setObjectValue(10.0);
        const QColor normal = theme.color(QPalette::Active, QPalette::Text);
        const QColor grey = theme.color(QPalette::Disabled, QPalette::Text);
        EXPECT_EQ(field.palette().color(QPalette::Active, QPalette::Text), normal);
        field.setStale(true);
        EXPECT_TRUE(field.stale());
        EXPECT_EQ(field.palette().color(QPalette::Active, QPalette::Text), grey);
        EXPECT_EQ(field.palette().color(QPalette::Inactive, QPalette::Text), grey);
        field.setStale(false);
        EXPECT_EQ(field.palette().color(QPalette::Active, QPalette::Text), normal);
    }
}

TEST_F(FormattedFieldTest, PlainTextForAFieldWithoutFormatter) {
    FormattedField field;
    field.setStringValue(QStringLiteral("12:35:19"));
    EXPECT_EQ(field.text(), QStringLiteral("12:35:19"));
    EXPECT_FALSE(field.objectValue().isValid());
    EXPECT_TRUE(field.isReadOnly());
}

} // namespace
