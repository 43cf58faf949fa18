# fixwatch's NMEA sentence class, serial port and port list, receiver commands.
add_library(fixwatch_core STATIC)
target_sources(fixwatch_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DecimalText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocaleUnits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NMEA.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NMEAFields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSGpsdProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSHostLookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSNetworkSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSSocket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Serial.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SerialDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SerialWake.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SerialPortList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Quorlin.cpp)
target_include_directories(fixwatch_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fixwatch_core PUBLIC Qt6::Core PRIVATE PkgConfig::UDEV Threads::Threads)
