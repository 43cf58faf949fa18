#pragma once
// One received sentence line, and one entry of the controller's dispatch table.
//
// The line buffer every operation takes is the one the reader thread produces:
// the bytes of one line as received (up to and including its line feed) with one
// NUL appended. The operations read it as a C string, but never past the end of
// the std::string, so a buffer without its NUL is still read safely.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The controller operation that receives lines of one sentence type. The
// controller maps each id to its handler; `none` is "no handler".
enum class NMEASelector : std::uint8_t {
    none,
    updatePositionRMC,
    updatePositionGGA,
    updatePositionGLL,
    updateCourseVTG,
    updateSatelliteGSV,
    updateSatelliteGSA,
    updateUnknown,
};

class NMEA {
  public:
    // The type string of the catch-all entry: it matches every line.
    static constexpr const char* kAnyType = "???";
    // What position() answers for a coordinate it cannot read.
    static constexpr float kInvalidPosition = -1000.0f;

    // A payload of a six-bit armoured sentence, one element per bit, the most
    // significant bit of each six-bit character first.
    using Bits = std::vector<bool>;

    // initWithSelector:: - `type` is three characters such as "RMC", or "???".
    NMEA(NMEASelector selector, std::string type);
    // nmeaWithSelector:: - a new entry for the dispatch table, which owns it.
    static std::unique_ptr<NMEA> nmeaWithSelector(NMEASelector selector, std::string type);

    const std::string& nmeaString() const { return nmeaString_; }
    NMEASelector selector() const { return selector_; }

    // The entry's handler when the line's type (the three characters after "$GP"
    // or "!AI", the talker is ignored) is this entry's, or when this is the
    // catch-all entry; otherwise NMEASelector::none.
    NMEASelector selectorWithNMEA(const std::string& line) const;

    // True for a matching "*hh" checksum, or for no checksum but a CR. Cuts the
    // line in place: the '*' (whatever the comparison gives) or the CR becomes NUL.
    static bool checkSumValid(std::string& line);
    // Field `index` of the line (0 is the address field "$GPRMC"), unchanged, or
    // no value when the line has no such field. An empty field is "", not absent.
    static std::optional<std::string> parse(const std::string& line, std::int32_t index);
    // Number of comma-separated fields of the line.
    static std::uint32_t count(const std::string& line);
    // Signed degrees of an NMEA ddmm.mmmm / dddmm.mmmm coordinate, negative for
    // an "S" or "W" hemisphere; kInvalidPosition when the coordinate is absent,
    // too short or has no '.'.
    static float position(const std::optional<std::string>& coordinate,
                          const std::optional<std::string>& hemisphere);

    // Six-bit armouring character to its value 0..63.
    static std::uint8_t sixBitToBinary(std::uint8_t c);
    // Six-bit value to its text character: 0 "@", 1 "A", ... 31 "_", 32 " ", 48 "0".
    static std::uint8_t binaryToAscii(std::uint8_t value);
    // The unsigned number formed by `count` bits from `start`, first bit most
    // significant; 0 when the bits do not hold more than start + count elements.
    static std::uint32_t getUnsignedBits(const Bits& bits, std::uint32_t start,
                                         std::uint32_t count);
    // Six-bit text of `count` bits from `start`, "@" read as a space, trimmed of
    // spaces and tabs at both ends.
    static std::string getAsciiBits(const Bits& bits, std::uint32_t start, std::uint32_t count);

  private:
    std::string nmeaString_;
    NMEASelector selector_;
};
