# fixwatch's satellite and monitor drawers (widget tests on the offscreen platform).
if(FIX_BUILD_GUI)
    fix_add_gtest(macui_drawers_test
        SOURCES GPSMonitorControllerTest.cpp GPSSatelliteControllerTest.cpp BandedScrollerTest.cpp
            SatelliteTableModelTest.cpp
            ViewsLeakSuppressions.cpp
        LIBS fixwatch_drawers fixwatch_controller fixtest_support Qt6::Test
        LABELS widget)
endif()
