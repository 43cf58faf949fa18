# Tests of fixwatch's GPS controller: handlers and fix state, connection states
# on pseudo-terminals, and the headless decoder over the captures.
if(TARGET fixwatch_controller)
    set(_ctl ${CMAKE_CURRENT_LIST_DIR})
    fix_add_gtest(controller_handlers_test
        SOURCES ${_ctl}/GPSControllerHandlersTest.cpp ${_ctl}/GPSFieldValueTest.cpp
                ${_ctl}/GPSSkyHandlersTest.cpp ${_ctl}/GPSSkyTableTest.cpp
        LIBS fixwatch_controller)
    target_include_directories(controller_handlers_test PRIVATE ${_ctl})

    if(EXISTS ${_ctl}/GPSControllerLinkTest.cpp)
    fix_add_gtest(controller_link_test
        SOURCES ${_ctl}/GPSControllerLinkTest.cpp ${_ctl}/GPSUiHandOffTest.cpp
        LIBS fixwatch_controller fixtest_support
        LABELS serial)
    target_include_directories(controller_link_test PRIVATE ${_ctl})
    # The gpssim folder is added after this one: test for its source, not its target.
    if(EXISTS ${PROJECT_SOURCE_DIR}/tests/gpssim/GpsSimProcess.cpp)
        target_link_libraries(controller_link_test PRIVATE gpssim_harness)
        target_compile_definitions(controller_link_test PRIVATE FIX_HAVE_GPSSIM=1)
    endif()
    endif()

    if(EXISTS ${_ctl}/GPSDecodeTest.cpp)
    fix_add_gtest(controller_decode_test
        SOURCES ${_ctl}/GPSDecodeTest.cpp ${_ctl}/GPSLineFramerTest.cpp ${_ctl}/FixwatchCommandLineTest.cpp
        LIBS fixwatch_decode)
    target_include_directories(controller_decode_test PRIVATE ${_ctl})
    endif()
endif()

# libFuzzer target for the handlers (clang only).
if(FIX_BUILD_FUZZ AND TARGET fixwatch_decode)
    fix_add_fuzzer(controller_handlers_fuzz
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/GPSControllerHandlersFuzz.cpp
        LIBS fixwatch_decode)
endif()
