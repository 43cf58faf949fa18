#pragma once
// The receiver set-up after a connection, in the receiver family's own
// commands: what fixwatch reads (GGA, GLL, GSA, GSV, RMC, VTG) once a second.
// SiRF gets its six $PSRF103 lines as always; MediaTek one $PMTK314; u-blox a
// UBX-CFG-MSG for each sentence it did not send on its own. A MediaTek or
// u-blox receiver that already sends all six gets nothing, and no family is
// sent another family's commands. Pure: bytes out, the caller writes them.
#include "GPSReceiverFamily.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace GPSReceiverSetUp {

// Bits of the sentence types fixwatch reads.
enum SentenceBit : std::uint32_t {
    gga = 1u << 0,
    gll = 1u << 1,
    gsa = 1u << 2,
    gsv = 1u << 3,
    rmc = 1u << 4,
    vtg = 1u << 5,
    all = (1u << 6) - 1,
};

// The bit of a sentence line's type ("$GPGGA,...", "$GNRMC,..."), 0 for others.
std::uint32_t sentenceBit(std::string_view line);

// The commands to write, each whole (an NMEA line with its checksum and CR LF,
// or a UBX frame), for a receiver of `family` that sent the types of `seen`.
std::vector<std::string> commands(GPSReceiverFamily family, std::uint32_t seen);

} // namespace GPSReceiverSetUp
