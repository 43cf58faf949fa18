# fixwatch's message texts, alerts and system utilities.
fix_add_gtest(macui_text_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/FieldFontFitTest.cpp
    LIBS fixwatch_text
    LABELS widget)
target_include_directories(macui_text_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
