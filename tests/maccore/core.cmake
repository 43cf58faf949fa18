# Tests of fixwatch's NMEA sentence class, serial port, port list and receiver commands.
fix_add_gtest(maccore_nmea_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/NMEATest.cpp LIBS fixwatch_core)
fix_add_gtest(maccore_serial_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SerialTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SerialPortListTest.cpp
    LIBS fixwatch_core fixtest_support LABELS unit serial)
fix_add_gtest(maccore_quorlin_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuorlinTest.cpp
    LIBS fixwatch_core fixtest_support LABELS unit serial)

if(FIX_BUILD_FUZZ)
    fix_add_fuzzer(maccore_nmea_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/NMEAFuzz.cpp
        LIBS fixwatch_core)
endif()

# Against the simulated receiver, when its test harness is part of the build. The
# harness is defined in a folder added after this one, hence the deferred check.
set_property(GLOBAL PROPERTY MACCORE_SIM_TEST_SOURCE ${CMAKE_CURRENT_LIST_DIR}/QuorlinSimTest.cpp)
function(maccore_add_sim_test)
    get_property(source GLOBAL PROPERTY MACCORE_SIM_TEST_SOURCE)
    if(TARGET gpssim_harness)
        fix_add_gtest(maccore_quorlin_sim_test SOURCES ${source}
            LIBS fixwatch_core gpssim_harness fixtest_support LABELS pty)
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL maccore_add_sim_test)
