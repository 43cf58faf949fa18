#pragma once
// The setup panel's commands in each receiver family's own protocol: SiRF's
// $PSRF lines (CommandLine, byte for byte), MediaTek's $PMTK sentences and
// u-blox's UBX frames. Pure builders: bytes ready for the wire.
#include "ReceiverFamily.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace fixscope {

// A UBX frame: B5 62, class, id, the payload's length (little-endian), the
// payload, and the 8-bit Fletcher checksum over class to payload.
std::string UbxFrame(std::uint8_t ubxClass, std::uint8_t ubxId,
                     std::initializer_list<std::uint8_t> payload = {});
std::string UbxFrame(std::uint8_t ubxClass, std::uint8_t ubxId, std::string_view payload);
// An NMEA sentence: '$', the body, '*', the exclusive OR of the body's bytes
// as two upper-case hex digits, CR LF.
std::string NmeaSentence(std::string_view body);

// The bytes a setup-panel message (kMsgColdStart ... kMsgFactoryReset, see
// CommandSet.h) sends to a receiver of `family`; nothing when the family
// cannot do it or the message is no command. An unknown family gets SiRF's
// lines, as fixscope always sent.
std::optional<std::string> FamilyCommand(ReceiverFamily family, int message);
// The receiver's line rate set to `baud` (UART 1, 8N1): SiRF $PSRF100,
// MediaTek $PMTK251, u-blox UBX-CFG-PRT.
std::string RateCommand(ReceiverFamily family, std::uint32_t baud);
// Asked when a receiver has not said what it is: MediaTek's $PMTK605,
// u-blox's UBX-MON-VER poll and SiRF's version query, one after the other.
// Each family ignores the others' questions.
std::string FamilyQuestions();

} // namespace fixscope
