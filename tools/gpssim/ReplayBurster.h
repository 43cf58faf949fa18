#pragma once
// Splits a raw capture into the bursts a receiver sent once a second, so that
// a replay can be paced like the receiver. A burst begins where a sentence's
// UTC time moves to another second; a capture that carries no times is split
// before each $GPRMC. Bytes stay exactly as captured (line ends, garbage,
// broken sentences); only the final line may lack its line feed.
#include <string>
#include <string_view>
#include <vector>

namespace gpssim {

using Burst = std::vector<std::string>;

class ReplayBurster {
  public:
    // A burst never grows beyond this many lines, so that a capture with no
    // time and no RMC still streams at a receiver's pace.
    static constexpr std::size_t kMaxBurstLines = 40;

    static std::vector<Burst> split(std::string_view capture);

    // The hhmmss of a sentence's UTC time field (GGA, RMC, GLL, ZDA, GBS, GST
    // of any talker), or empty when it carries none.
    static std::string_view secondOf(std::string_view line);
};

} // namespace gpssim
