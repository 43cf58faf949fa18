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

# Against the simulated receiver.
fix_add_gtest(maccore_quorlin_sim_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuorlinSimTest.cpp
    LIBS fixwatch_core gpssim_harness fixtest_support LABELS pty)

# Network receivers against the real gpsd and gpssim --tcp on loopback.
fix_add_gtest(maccore_network_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetworkSerialTest.cpp
    LIBS fixwatch_decode fixwatch_core gpssim_harness fixtest_support LABELS pty)

# Positions as text, against GeographicLib's own GeoConvert.
fix_add_gtest(maccore_position_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/GPSPositionTextTest.cpp
    LIBS fixwatch_position)
