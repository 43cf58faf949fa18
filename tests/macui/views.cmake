# fixwatch's painted views: draw lists (pure) and the widgets that replay them.
fix_add_gtest(macui_views_draw_test
    SOURCES CompassTapeTest.cpp DataReadyLampTest.cpp SatelliteSkyTest.cpp SatelliteSkySystemsTest.cpp
    LIBS fixwatch_draw)

if(FIX_BUILD_GUI)
    fix_add_gtest(macui_views_widget_test
        SOURCES DrawReplayTest.cpp ViewsLeakSuppressions.cpp
        LIBS fixwatch_views
        LABELS widget)
endif()
