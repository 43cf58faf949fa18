# fixwatch's painted views: draw lists (pure) and the widgets that replay them.
fix_add_gtest(macui_views_draw_test
    SOURCES CompassTapeTest.cpp DataReadyLampTest.cpp SatelliteSkyTest.cpp SatelliteSkySystemsTest.cpp
        ViewDescriptionTest.cpp
    LIBS fixwatch_draw)

if(FIX_BUILD_GUI)
    fix_add_gtest(macui_views_widget_test
        SOURCES DrawReplayTest.cpp ViewsLeakSuppressions.cpp
        LIBS fixwatch_views Qt6::Test
        LABELS widget)
endif()

# libFuzzer target (clang only): the sentence handlers and then the satellite
# drawer's and compass tape's draw lists; seeds in tests/fuzz-seeds/macui_paint_fuzz.
if(FIX_BUILD_FUZZ AND TARGET fixwatch_decode)
    fix_add_fuzzer(macui_paint_fuzz
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/SatelliteSkyFuzz.cpp
        LIBS fixwatch_decode fixwatch_draw)
endif()
