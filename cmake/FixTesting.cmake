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
