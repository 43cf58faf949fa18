# fixwatch's accuracy drawer: its pure logic (plane, statistics, ellipse,
# rings, texts, draw list) and the drawer's controller on its panel.
fix_add_gtest(macui_accuracy_logic_test
    SOURCES AccuracyLogicTest.cpp
    LIBS fixwatch_accuracy_logic)
