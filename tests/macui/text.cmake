# fixwatch's message texts, alerts and system utilities.
fix_add_gtest(macui_text_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/FieldFontFitTest.cpp
    LIBS fixwatch_text
    LABELS widget)
target_include_directories(macui_text_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# The speech test asks Qt itself whether this machine has a speech engine.
if(TARGET Qt6::TextToSpeech)
    target_link_libraries(macui_text_test PRIVATE Qt6::TextToSpeech)
    target_compile_definitions(macui_text_test PRIVATE FIX_HAVE_TEXTTOSPEECH)
endif()
