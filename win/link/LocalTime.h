#pragma once
#include "ReceiverState.h"

#include <cstdint>
#include <optional>

namespace fixscope {

// The local time (TZ honoured) of a UTC calendar time, with the true day of
// week; nothing when the UTC time is not a valid calendar time (month 0,
// 30 February, hour 24...) or lies outside the years 1601 to 30827.
std::optional<SystemTime> UtcToLocal(std::int64_t year, std::int64_t month, std::int64_t day,
                                     std::int64_t hour, std::int64_t minute, std::int64_t second);

} // namespace fixscope
