# fixwatch's translations: the German .ts against the sources (lupdate), the
# compiled translation in the program, and the whole window built in German.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
fix_add_gtest(macui_translation_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/TranslationTest.cpp
    LIBS fixwatch_app Qt6::Test
    LABELS widget)
target_include_directories(macui_translation_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(macui_translation_test PRIVATE
    FIX_TRANSLATIONS_DIR="${PROJECT_SOURCE_DIR}/mac/res/translations"
    FIX_MAC_SOURCE_DIR="${PROJECT_SOURCE_DIR}/mac"
    FIX_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
# The real program, run in several locales.
add_dependencies(macui_translation_test fixwatch)
