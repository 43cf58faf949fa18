# fixwatch's history drawer: its pure logic (draw list, readout, CSV).
fix_add_gtest(macui_history_logic_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/HistoryLogicTest.cpp
    LIBS fixwatch_history_logic)
target_include_directories(macui_history_logic_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
