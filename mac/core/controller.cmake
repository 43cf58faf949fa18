# The interfaces through which the GPS controller reaches the window, its
# views and drawers (header only). The widgets implement them directly.
add_library(fixwatch_outlets INTERFACE)
target_include_directories(fixwatch_outlets INTERFACE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fixwatch_outlets INTERFACE fixwatch_position Qt6::Core)

# fixwatch's GPS controller: reader thread, dispatch, sentence handlers, outlets.
add_library(fixwatch_controller STATIC)
target_sources(fixwatch_controller PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GPSOutlets.h
    ${CMAKE_CURRENT_LIST_DIR}/GPSUiHandOff.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSUiHandOffDelivery.h
    ${CMAKE_CURRENT_LIST_DIR}/GPSUiHandOffDelivery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSFieldValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSGeoPosition.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSSatelliteSystem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSSignalBand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSValueRanges.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSFixAccuracy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSAccuracyOutlet.h
    ${CMAKE_CURRENT_LIST_DIR}/GPSSkyTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSController.h
    ${CMAKE_CURRENT_LIST_DIR}/GPSController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSSentenceScanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSReceiverFamily.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSReceiverSetUp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSControllerReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSControllerHandlers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSControllerFixState.cpp)
set_target_properties(fixwatch_controller PROPERTIES AUTOMOC ON)
target_include_directories(fixwatch_controller PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fixwatch_controller PUBLIC fixwatch_outlets fixwatch_core Qt6::Core Threads::Threads)

# `fixwatch --decode FILE`: the controller with headless outlets, the real
# formatters and message texts, and no widget (QtCore only).
add_library(fixwatch_decode STATIC)
target_sources(fixwatch_decode PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GPSLineFramer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSHeadlessOutlets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSDecodeJson.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSDecode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FixwatchCommandLine.cpp)
target_include_directories(fixwatch_decode PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fixwatch_decode PUBLIC fixwatch_controller fixwatch_format fixwatch_messages)
