# fixwatch's history of the receiver: the bounded store of per-second samples
# and the sampler that builds them from the controller's state. Pure (no Qt).
add_library(fixwatch_history STATIC
    ${CMAKE_CURRENT_LIST_DIR}/GPSHistory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GPSHistorySampler.cpp)
target_include_directories(fixwatch_history PUBLIC ${CMAKE_CURRENT_LIST_DIR})
