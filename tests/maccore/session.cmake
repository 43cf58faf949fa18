# The session report: its figures over made-up sessions and `--report`'s JSON.
fix_add_gtest(maccore_session_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SessionReportTest.cpp
    LIBS fixwatch_session fixtest_support)
