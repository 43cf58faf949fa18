# fixwatch's formatters (pure) and the field widget that shows them.
fix_add_gtest(macui_format_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormatTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PositionFieldsTest.cpp
    LIBS fixwatch_format)
fix_add_gtest(macui_format_widget_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormattedFieldTest.cpp
    LIBS fixwatch_format_widgets Qt6::Test
    LABELS widget)
