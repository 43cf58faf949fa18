#pragma once
// A test's own NMEA sentence: "$" body "*hh\r\n" with the checksum that holds,
// worked out here rather than by the code under test.
#include <cstdio>
#include <string>

namespace fixtest {

inline std::string NmeaSentence(const std::string& body) {
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
    return "$" + body + tail;
}

} // namespace fixtest
