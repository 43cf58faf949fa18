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
    # Seeks on a generated 100 MB capture: too long for the smoke run.
    add_executable(bench_fixscope_window_seek ${_sys}/FixscopeWindowSeekBench.cpp)
    target_include_directories(bench_fixscope_window_seek PRIVATE ${CMAKE_CURRENT_LIST_DIR}/link)
    target_link_libraries(bench_fixscope_window_seek PRIVATE fixscope_ui benchmark::benchmark)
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
# runs last 0.3 seconds instead of sixty (the smoke run only proves that they
# run). The receiver-pace benchmarks are three smoke runs (latency, CPU and
# memory at a receiver's pace, CPU while waiting), so that none takes long.
function(fix_bench_smoke name target)
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -E env FIX_BENCH_SECONDS=0.3 QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:${target}> --benchmark_min_time=0.01 ${ARGN})
    # A benchmark that skips with an error still exits 0: its message fails the test.
    set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 120
        FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
endfunction()
foreach(_target ${_bench_smoke_targets})
    if(_target STREQUAL bench_receiver_pace)
        fix_bench_smoke(${_target}.smoke.latency ${_target} --benchmark_filter=Latency)
        fix_bench_smoke(${_target}.smoke.pace ${_target} --benchmark_filter=OnGpssim|Memory)
        fix_bench_smoke(${_target}.smoke.waiting ${_target} --benchmark_filter=Away|Refused)
    else()
        fix_bench_smoke(${_target}.smoke ${_target})
    endif()
endforeach()
