#pragma once
// Which family of receiver is on the line, recognised from what it sends:
// u-blox by its $GxTXT banner, its UBX frames and $PUBX; MediaTek (and its
// successors) by $PMTK and $PQTM; SiRF by $PSRF and its version text. Pure:
// fed lines and UBX notices, it says when it learned something new.
#include "FrameNotice.h"

#include <optional>
#include <string>
#include <string_view>

namespace fixscope {

enum class ReceiverFamily { Unknown, Sirf, Ublox, Mediatek };

struct FamilyReport {
    ReceiverFamily family = ReceiverFamily::Unknown;
    std::string version; // empty: not told (yet)
};

// "SiRF", "u-blox", "MediaTek" ("unknown" for Unknown).
std::string_view FamilyName(ReceiverFamily family);
// The log's text: "Receiver: u-blox ROM CORE 3.01 (107888)", or the family
// alone when no version was given.
std::u16string ReceiverText(const FamilyReport& report);

class FamilyRecogniser {
  public:
    // A received line (as framed). A report when the line named the family
    // first, or first gave its version; nothing otherwise. Once a family is
    // known, lines of another family do not change it.
    std::optional<FamilyReport> FeedLine(std::u16string_view line);
    // A UBX frame: the family is u-blox; MON-VER gives its version.
    std::optional<FamilyReport> FeedUbx(const UbxNotice& notice);

    const FamilyReport& Report() const { return report_; }
    ReceiverFamily Family() const { return report_.family; }
    void Forget() { report_ = {}; }

  private:
    std::optional<FamilyReport> Learn(ReceiverFamily family, std::string version);

    FamilyReport report_;
};

} // namespace fixscope
