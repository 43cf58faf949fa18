# fixwatch's monitor drawer: memory of a day's log at one sentence a second.
if(FIX_BUILD_GUI)
    add_executable(views_bench ${CMAKE_CURRENT_LIST_DIR}/views/MonitorMemoryBench.cpp)
    target_link_libraries(views_bench PRIVATE fixwatch_drawers benchmark::benchmark)
    target_compile_definitions(views_bench PRIVATE FIX_CORPUS_DIR="${FIX_CORPUS_DIR}")
endif()
