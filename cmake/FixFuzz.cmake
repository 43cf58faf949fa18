# fix_add_fuzzer(NAME SOURCES a.cpp LIBS lib [SEEDS dir])
# A libFuzzer target (clang only). Every fuzzer is also a short CTest run
# (label "fuzz") from its committed seed corpus, so CI exercises it; scripts/fuzz
# runs them for longer.
set(FIX_FUZZ_SECONDS 15 CACHE STRING "Seconds each fuzzer runs under CTest")

# The whole build carries the fuzzer's coverage instrumentation, so the
# libraries under test guide the search and not only the small entry files.
add_compile_options(-fsanitize=fuzzer-no-link)

function(fix_add_fuzzer name)
    cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set(seeds "${CMAKE_SOURCE_DIR}/tests/fuzz-seeds/${name}")
    if(ARG_SEEDS)
        set(seeds "${ARG_SEEDS}")
    endif()
    set(work "${CMAKE_BINARY_DIR}/fuzz-work/${name}")
    # The first folder receives what the fuzzer finds; the seed folder stays as committed.
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                ${CMAKE_SOURCE_DIR}/scripts/run-fuzzer $<TARGET_FILE:${name}> ${work} ${seeds} ${FIX_FUZZ_SECONDS})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
