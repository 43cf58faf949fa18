#pragma once
// Whose receiver is on the line, told by what it sends: u-blox by its $GxTXT
// banner, its UBX frames and $PUBX; MediaTek (and Quectel's receivers built on
// it) by $PMTK and $PQTM; SiRF by $PSRF and its version text. The version is
// kept where the receiver gives one. Pure: lines and frames in, a name out.
#include <optional>
#include <string>
#include <string_view>

enum class GPSReceiverFamily { unknown, sirf, ublox, mediatek };

struct GPSReceiverIdentity {
    GPSReceiverFamily family = GPSReceiverFamily::unknown;
    std::string version; // as the receiver wrote it; empty when it gave none
    bool operator==(const GPSReceiverIdentity&) const = default;
};

class GPSReceiverRecognizer {
  public:
    // One line as read (a sentence with its checksum checked by the caller).
    // The identity when this line told something new, else no value.
    std::optional<GPSReceiverIdentity> noteLine(std::string_view line);
    // One binary frame, whole, as the sentence scanner skipped it.
    std::optional<GPSReceiverIdentity> noteFrame(std::string_view frame);

    const GPSReceiverIdentity& identity() const { return identity_; }
    void reset() { identity_ = {}; }

    // "Receiver: u-blox SPG 3.01", "Receiver: MediaTek", ...: the monitor's line.
    static std::string describe(const GPSReceiverIdentity& identity);
    static std::string_view familyName(GPSReceiverFamily family);

  private:
    std::optional<GPSReceiverIdentity> learn(GPSReceiverFamily family, std::string version);

    GPSReceiverIdentity identity_;
};
