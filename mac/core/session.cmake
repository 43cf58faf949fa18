# The session report (`fixwatch --report FILE`, GPS > Session report) and the
# alarms of a running session (FixAlarms): pure
# figures over sentence lines. QtCore only; the fixes' scatter is measured with
# the accuracy drawer's plane and percentile (fixwatch_accuracy_logic).
add_library(fixwatch_session STATIC ${CMAKE_CURRENT_LIST_DIR}/SessionReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FixAlarms.cpp ${CMAKE_CURRENT_LIST_DIR}/EventLog.cpp)
target_include_directories(fixwatch_session PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fixwatch_session PUBLIC fixwatch_decode fixwatch_accuracy_logic)
