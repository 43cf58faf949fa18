// Any bytes, framed as the reader thread frames a line, through the checksum test
// and then every field through the field and coordinate readers.
#include "NMEA.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    const NMEA rmc(NMEASelector::updatePositionRMC, "RMC");
    (void)rmc.selectorWithNMEA(line);
    std::string unterminated = line; // a buffer without the reader's NUL
    (void)NMEA::checkSumValid(unterminated);
    line.push_back('\0');
    if (NMEA::checkSumValid(line)) (void)rmc.selectorWithNMEA(line);
    const std::uint32_t fields = NMEA::count(line);
    for (std::int32_t i = -1; i <= static_cast<std::int32_t>(fields); ++i) {
        const auto field = NMEA::parse(line, i);
        (void)NMEA::position(field, NMEA::parse(line, i + 1));
    }
    (void)NMEA::position(std::string(line.c_str()), std::nullopt);
    NMEA::Bits bits;
    for (std::size_t i = 0; i < size && bits.size() < 1024; ++i)
        for (int b = 5; b >= 0; --b)
            bits.push_back((NMEA::sixBitToBinary(data[i]) >> b) & 1);
    if (size >= 2) (void)NMEA::getAsciiBits(bits, data[0], data[1]);
    if (size >= 2) (void)NMEA::getUnsignedBits(bits, data[1], data[0] % 40);
    return 0;
}
