# The session report: its figures over made-up sessions and `--report`'s JSON;
# the alarms over made-up sessions.
fix_add_gtest(maccore_session_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SessionReportTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FixAlarmsTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/EventLogTest.cpp
    LIBS fixwatch_session fixtest_support)
