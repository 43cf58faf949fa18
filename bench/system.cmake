# Whole-program benchmarks: the headless decoders as processes, replay through
# fixscope's window, both programs at a receiver's pace against gpssim, and
# their memory. A "bench" CTest label runs each once, briefly, so CI sees they
# still run; bench/system/compare-gpsdecode.sh sets fixscope against gpsdecode.
set(_sys ${CMAKE_CURRENT_LIST_DIR}/system)
add_library(fixbench_system STATIC
    ${_sys}/CorpusStream.cpp ${_sys}/PacedReceiver.cpp ${_sys}/ProcessProbe.cpp)
target_include_directories(fixbench_system PUBLIC ${_sys})
target_link_libraries(fixbench_system PUBLIC Threads::Threads)

set(_bench_smoke_targets)
if(TARGET fixscope AND TARGET fixwatch)
    add_executable(bench_decode_process ${_sys}/DecodeProcessBench.cpp)
    target_link_libraries(bench_decode_process PRIVATE fixbench_system benchmark::benchmark)
    target_compile_definitions(bench_decode_process PRIVATE
        FIX_CORPUS_DIR="${FIX_CORPUS_DIR}"
        FIXSCOPE_BINARY="$<TARGET_FILE:fixscope>"
        FIXWATCH_BINARY="$<TARGET_FILE:fixwatch>")
    add_dependencies(bench_decode_process fixscope fixwatch)
    list(APPEND _bench_smoke_targets bench_decode_process)
endif()

if(TARGET fixscope_ui)
    add_executable(bench_fixscope_window ${_sys}/FixscopeWindowBench.cpp)
    target_link_libraries(bench_fixscope_window PRIVATE fixbench_system fixscope_ui benchmark::benchmark)
    target_compile_definitions(bench_fixscope_window PRIVATE FIX_CORPUS_DIR="${FIX_CORPUS_DIR}")
    list(APPEND _bench_smoke_targets bench_fixscope_window)
endif()

if(TARGET fixscope_ui AND TARGET fixwatch_controller AND TARGET fixwatch AND TARGET gpssim_harness)
    add_executable(bench_receiver_pace ${_sys}/ReceiverPaceBench.cpp)
    target_link_libraries(bench_receiver_pace PRIVATE
        fixbench_system fixscope_ui fixwatch_controller gpssim_harness fixtest_support
        benchmark::benchmark)
    # The controller's recording outlets, shared with its tests.
    target_include_directories(bench_receiver_pace PRIVATE ${PROJECT_SOURCE_DIR}/tests/maccore)
    target_compile_definitions(bench_receiver_pace PRIVATE
        FIX_CORPUS_DIR="${FIX_CORPUS_DIR}"
        FIXWATCH_BINARY="$<TARGET_FILE:fixwatch>")
    add_dependencies(bench_receiver_pace fixwatch)
    list(APPEND _bench_smoke_targets bench_receiver_pace)
endif()

# Smoke runs: each benchmark once with a tiny minimum time; the receiver-pace
# runs last 0.3 seconds instead of sixty (the smoke run only proves that they run).
foreach(_target ${_bench_smoke_targets})
    add_test(NAME ${_target}.smoke
        COMMAND ${CMAKE_COMMAND} -E env FIX_BENCH_SECONDS=0.3 QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:${_target}> --benchmark_min_time=0.01)
    # A benchmark that skips with an error still exits 0: its message fails the test.
    set_tests_properties(${_target}.smoke PROPERTIES LABELS bench TIMEOUT 120
        FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
endforeach()
