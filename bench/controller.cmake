# fixwatch's line path: framing, checksum, dispatch and handlers over the corpus.
add_executable(controller_bench ${CMAKE_CURRENT_LIST_DIR}/controller/GPSControllerBench.cpp)
target_link_libraries(controller_bench PRIVATE fixwatch_decode benchmark::benchmark)
target_compile_definitions(controller_bench PRIVATE FIX_CORPUS_DIR="${FIX_CORPUS_DIR}")
