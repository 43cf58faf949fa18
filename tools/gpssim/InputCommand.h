#pragma once
// The $PSRF input sentences a SiRF receiver accepts on its NMEA input, parsed
// into plain values. Parsing is pure: a line in, a status and a command out.
#include <string_view>

namespace gpssim {

enum class CommandId {
    SetSerialPort = 100,   // $PSRF100,protocol,baud,databits,stopbits,parity
    SetMessageRate = 103,  // $PSRF103,msg,mode,rate,checksum
    Reset = 104,           // $PSRF104,lat,lon,alt,clockdrift,tow,week,channels,resetcfg
    DevelopmentData = 105, // $PSRF105,on
    PowerSave = 150,       // $PSRF150,...,on
    Waas = 151,            // $PSRF151,on
    Status = 153,          // $PSRF153,...
};

enum class InputStatus {
    Ok,
    NotSentence, // no "$" at the start, or no "*HH" at the end
    BadChecksum, // framed, but the digits do not match
    Unknown,     // a sentence this receiver does not take
    BadFields,   // a known sentence whose fields are out of range
};

// Reset configuration bits of $PSRF104.
inline constexpr int kResetClearMemory = 0x04; // cold start
inline constexpr int kResetFactory = 0x08;     // factory reset

struct InputCommand {
    CommandId id = CommandId::Status;
    int protocol = 0;     // 100: 0 SiRF binary, 1 NMEA
    int baud = 0;         // 100
    int message = 0;      // 103: 0 GGA, 1 GLL, 2 GSA, 3 GSV, 4 RMC, 5 VTG
    int mode = 0;         // 103: 0 set rate, 1 query once
    int rate = 0;         // 103: seconds between outputs, 0 off
    bool checksum = true; // 103
    int resetConfig = 0;  // 104
    bool on = false;      // 105, 150, 151
    bool operator==(const InputCommand&) const = default;
};

struct ParsedInput {
    InputStatus status = InputStatus::NotSentence;
    InputCommand command;
};

// Parses one line ("$PSRF103,05,00,01,01*20", CR LF optional).
ParsedInput parseInputSentence(std::string_view line);

// Whether `baud` is a rate the receiver's port can run at.
bool isSupportedBaud(int baud);

} // namespace gpssim
