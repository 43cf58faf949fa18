# fixwatch's application frame: the splash drawer with Helmaro, removable
# volumes, the main window with its drawers and the whole layout on ptys.
fix_add_gtest(macui_app_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SplashHelmaroTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AppWindowTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AppLinkTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/DrawerPlacementTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AppAccessibleTextTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AppPositionTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AppSessionReportTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AppAlarmTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AccuracyDrawerTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/HistoryDrawerTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ViewsLeakSuppressions.cpp
    LIBS fixwatch_app fixtest_support gpssim_harness Qt6::Test
    LABELS widget)
target_include_directories(macui_app_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# The quit sequence runs the application's event loop to its end, so it has a
# program of its own; so has the real executable, run as a child process.
fix_add_gtest(macui_app_quit_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppQuitTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ViewsLeakSuppressions.cpp
    LIBS fixwatch_app Qt6::Test
    LABELS widget)
target_include_directories(macui_app_quit_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})

fix_add_gtest(macui_app_program_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppProgramTest.cpp
    LIBS fixtest_support Qt6::Core
    LABELS widget)
add_dependencies(macui_app_program_test fixwatch)

# On a screen of device pixel ratio 2: a program of its own, as the ratio is
# set before its application starts.
fix_add_gtest(macui_highdpi_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/HighDpiTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ViewsLeakSuppressions.cpp
    LIBS fixwatch_app fixtest_support Qt6::Test
    LABELS widget)
target_include_directories(macui_highdpi_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
