# fixwatch's monitor drawer: memory of a day's log at one sentence a second.
if(FIX_BUILD_GUI)
    add_executable(views_bench ${CMAKE_CURRENT_LIST_DIR}/views/MonitorMemoryBench.cpp)
    target_link_libraries(views_bench PRIVATE fixwatch_drawers benchmark::benchmark)
    target_compile_definitions(views_bench PRIVATE FIX_CORPUS_DIR="${FIX_CORPUS_DIR}")
endif()

# fixwatch's accuracy drawer: one repaint of the deviation map with an hour of
# fixes at 1 Hz (at most 2 ms).
if(FIX_BUILD_GUI)
    add_executable(deviation_map_bench ${CMAKE_CURRENT_LIST_DIR}/views/DeviationMapBench.cpp)
    target_link_libraries(deviation_map_bench PRIVATE fixwatch_accuracy_logic fixwatch_views
        benchmark::benchmark)
endif()

# fixwatch's history drawer: the memory of a week at 1 Hz (at most 20 MB) and
# one repaint of its charts for each span.
if(FIX_BUILD_GUI)
    add_executable(history_bench ${CMAKE_CURRENT_LIST_DIR}/views/HistoryBench.cpp)
    target_link_libraries(history_bench PRIVATE fixwatch_history_logic fixwatch_views
        benchmark::benchmark)
endif()

# fixwatch's satellite drawer: one update of its table, 64 satellites on 3
# bands through the sorting proxy into a shown view (at most 1 ms).
if(FIX_BUILD_GUI)
    add_executable(fixwatch_satellite_table_bench ${CMAKE_CURRENT_LIST_DIR}/views/SatelliteTableBench.cpp)
    target_link_libraries(fixwatch_satellite_table_bench PRIVATE fixwatch_drawers fixwatch_controller
        benchmark::benchmark)
endif()
