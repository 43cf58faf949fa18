# fixwatch's stored settings and settings drawer.
fix_add_gtest(macui_settings_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/SettingsDrawerTest.cpp
    LIBS fixwatch_settings Qt6::Test
    LABELS widget)
target_include_directories(macui_settings_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# libFuzzer target for the preferences file reader (clang only), with a short
# CTest run from its seeds when the shared fuzzer helper is there.
if(FIX_BUILD_FUZZ)
    if(COMMAND fix_add_fuzzer)
        fix_add_fuzzer(macui_preferences_fuzz
            SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/PreferencesFuzz.cpp
            LIBS fixwatch_settings
            SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/seeds)
    else()
        add_executable(macui_preferences_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/PreferencesFuzz.cpp)
        target_compile_options(macui_preferences_fuzz PRIVATE -fsanitize=fuzzer)
        target_link_options(macui_preferences_fuzz PRIVATE -fsanitize=fuzzer)
        target_link_libraries(macui_preferences_fuzz PRIVATE fixwatch_settings)
    endif()
endif()
