# fixwatch's stored settings and settings drawer.
fix_add_gtest(macui_settings_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/SettingsDrawerTest.cpp
    LIBS fixwatch_settings Qt6::Test
    LABELS widget)
target_include_directories(macui_settings_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# libFuzzer target for the preferences file reader (clang only); its seeds are
# in tests/fuzz-seeds/macui_preferences_fuzz.
if(FIX_BUILD_FUZZ)
    fix_add_fuzzer(macui_preferences_fuzz
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/PreferencesFuzz.cpp
        LIBS fixwatch_settings)
endif()
