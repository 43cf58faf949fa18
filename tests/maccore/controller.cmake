# Tests of fixwatch's GPS controller: handlers and fix state, connection states
# on pseudo-terminals, and the headless decoder over the captures.
set(_ctl ${CMAKE_CURRENT_LIST_DIR})
fix_add_gtest(controller_handlers_test
    SOURCES ${_ctl}/GPSControllerHandlersTest.cpp ${_ctl}/GPSFieldValueTest.cpp
            ${_ctl}/LocaleUnitsTest.cpp
            ${_ctl}/GPSSkyHandlersTest.cpp ${_ctl}/GPSSkyTableTest.cpp
            ${_ctl}/GPSFixAccuracyTest.cpp ${_ctl}/GPSSignalBandTest.cpp
            ${_ctl}/GPSSkySignalsTest.cpp
    LIBS fixwatch_controller fixtest_support)
target_include_directories(controller_handlers_test PRIVATE ${_ctl})

fix_add_gtest(controller_link_test
    SOURCES ${_ctl}/GPSControllerLinkTest.cpp ${_ctl}/GPSUiHandOffTest.cpp
            ${_ctl}/GPSControllerFamilyLinkTest.cpp
    LIBS fixwatch_controller fixtest_support gpssim_harness
    LABELS serial)
target_include_directories(controller_link_test PRIVATE ${_ctl})

fix_add_gtest(controller_decode_test
    SOURCES ${_ctl}/GPSDecodeTest.cpp ${_ctl}/GPSLineFramerTest.cpp ${_ctl}/FixwatchCommandLineTest.cpp
            ${_ctl}/GPSSentenceScannerTest.cpp ${_ctl}/GPSReceiverFamilyTest.cpp
            ${_ctl}/GPSReceiverSetUpTest.cpp
    LIBS fixwatch_decode)
target_include_directories(controller_decode_test PRIVATE ${_ctl})

# libFuzzer target for the handlers (clang only).
if(FIX_BUILD_FUZZ)
    fix_add_fuzzer(controller_handlers_fuzz
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/GPSControllerHandlersFuzz.cpp
        LIBS fixwatch_decode)
endif()

# fixwatch's history store and its sampler (pure).
fix_add_gtest(maccore_history_test
    SOURCES ${_ctl}/GPSHistoryTest.cpp
    LIBS fixwatch_history fixwatch_controller)
