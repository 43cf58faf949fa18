include(GoogleTest)

# fix_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2])
# One GoogleTest program, registered test by test with CTest.
function(fix_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
    target_compile_definitions(${name} PRIVATE
        FIX_CORPUS_DIR="${FIX_CORPUS_DIR}"
        FIX_BINARY_DIR="${CMAKE_BINARY_DIR}")
    set(labels ${ARG_LABELS})
    if(NOT labels)
        set(labels unit)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${labels}" TIMEOUT 120
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Programs the tests drive. A missing one is a configure error: the tests that
# need it would otherwise skip, and the suite would pass while testing less.
# scripts/deps installs them all.
if(BUILD_TESTING)
    set(_fix_test_tools man)
    if(FIX_BUILD_GUI)
        list(APPEND _fix_test_tools Xvfb xdotool xwininfo import)
    endif()
    foreach(_tool ${_fix_test_tools})
        find_program(FIX_TOOL_${_tool} ${_tool})
        if(NOT FIX_TOOL_${_tool})
            message(FATAL_ERROR "The tests need '${_tool}', which is not installed: "
                                "run scripts/deps, or configure with -DBUILD_TESTING=OFF")
        endif()
    endforeach()
endif()
