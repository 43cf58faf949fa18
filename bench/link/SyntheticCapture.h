#pragma once
// A generated capture of 100 MB for the replay benchmarks: GGA, GSA, three
// GSV and RMC a receiver second, with the fix lost for ten seconds every ten
// minutes. Written once per run to a temporary file, in pieces: the generator
// holds no copy of the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace fixbench {

inline constexpr std::uint64_t kCaptureBytes = 100ull << 20;

inline std::string Nmea(const std::string& body) {
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// One receiver second: GGA, GSA, three GSV, RMC, about 450 bytes, with a fix
// lost for ten seconds every ten minutes so that events are there too.
inline std::string Epoch(std::uint64_t second) {
    const unsigned s = static_cast<unsigned>(second % 86400);
    char time[16];
    std::snprintf(time, sizeof time, "%02u%02u%02u.000", s / 3600, s / 60 % 60, s % 60);
    const bool fix = second % 600 >= 10;
    const double lat = 4807.038 + static_cast<double>(second % 1000) * 0.001;
    char pos[64];
    std::snprintf(pos, sizeof pos, "%.4f,N,01131.000,E", lat);
    std::string e;
    e += Nmea(std::string("GPGGA,") + time + "," + pos + "," + (fix ? "1" : "0") +
              ",08,0.9,545.4,M,46.9,M,,");
    e += Nmea(std::string("GPGSA,A,") + (fix ? "3" : "1") + ",04,05,09,12,24,,,,,,,,2.5,1.3,2.1");
    e += Nmea("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00");
    e += Nmea("GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00");
    e += Nmea("GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00,,,,");
    e += Nmea(std::string("GPRMC,") + time + "," + (fix ? "A" : "V") + "," + pos +
              ",022.4,084.4,230394,003.1,W");
    return e;
}

// Written once per run, in pieces: the generator holds no copy of the file.
inline const std::string& CapturePath() {
    static const std::string path = [] {
        char name[] = "/tmp/fix-replay-bench-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) return std::string();
        std::string chunk;
        std::uint64_t written = 0;
        for (std::uint64_t second = 0; written < kCaptureBytes; ++second) {
            chunk += Epoch(second);
            if (chunk.size() >= (1 << 20)) {
                if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size()))
                    break;
                written += chunk.size();
                chunk.clear();
            }
        }
        ::close(fd);
        std::atexit([] { ::unlink(CapturePath().c_str()); });
        return std::string(name);
    }();
    return path;
}

} // namespace fixbench
