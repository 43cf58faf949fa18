# DecodeLine over the receiver captures.
add_executable(link_bench ${CMAKE_CURRENT_LIST_DIR}/link/DecodeLineBench.cpp)
target_link_libraries(link_bench PRIVATE fixscope_link benchmark::benchmark)
target_compile_definitions(link_bench PRIVATE FIX_CORPUS_DIR="${FIX_CORPUS_DIR}")

# The replay index on a generated 100 MB capture: the pass, seeks, memory, and
# a track export of the same file.
add_executable(replay_index_bench ${CMAKE_CURRENT_LIST_DIR}/link/ReplayIndexBench.cpp)
target_link_libraries(replay_index_bench PRIVATE fixscope_link benchmark::benchmark)

# The window's seek path on the same generated capture: the index and the
# checkpoints built on the gate's thread, the worst-case seek (restore the
# checkpoint, decode from it), and the whole-file decode it replaces.
add_executable(replay_seek_bench ${CMAKE_CURRENT_LIST_DIR}/link/ReplaySeekBench.cpp)
target_link_libraries(replay_seek_bench PRIVATE fixscope_link benchmark::benchmark)

# One update of the Satellites window's table model, 64 satellites in 3 bands.
if(TARGET fixscope_sattable)
    add_executable(fixscope_satellite_table_bench ${CMAKE_CURRENT_LIST_DIR}/link/SatelliteTableBench.cpp)
    target_link_libraries(fixscope_satellite_table_bench PRIVATE fixscope_sattable benchmark::benchmark)
endif()
