#include "ReceiverFamily.h"

#include <algorithm>
#include <cctype>

namespace fixscope {

namespace {

// The sentence's text from its '$' up to its '*' (or the line's end), as bytes.
std::string SentenceBytes(std::u16string_view line) {
    const std::size_t at = line.find(u'$');
    if (at == std::u16string_view::npos) return {};
    std::string out;
    for (std::size_t i = at; i < line.size(); ++i) {
        const char16_t c = line[i];
        if (c == u'*' || c == u'\r' || c == u'\n') break;
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return std::string(text);
}

// The fields of a sentence after its address, split at commas.
std::string Field(std::string_view sentence, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = sentence.find(',', start);
        if (start == std::string_view::npos) return {};
        ++start;
    }
    const std::size_t end = sentence.find(',', start);
    return std::string(sentence.substr(start, end == std::string_view::npos ? end : end - start));
}

// Text of a fixed-size, NUL-padded field of a UBX payload.
std::string PaddedText(const std::vector<std::uint8_t>& payload, std::size_t from,
                       std::size_t size) {
    std::string out;
    for (std::size_t i = from; i < from + size && i < payload.size() && payload[i] != 0; ++i)
        out += std::isprint(payload[i]) ? static_cast<char>(payload[i]) : '?';
    return Trimmed(out);
}

constexpr std::uint8_t kUbxClassMon = 0x0A, kUbxIdVer = 0x04;

} // namespace

std::string_view FamilyName(ReceiverFamily family) {
    switch (family) {
    case ReceiverFamily::Sirf:
        return "SiRF";
    case ReceiverFamily::Ublox:
        return "u-blox";
    case ReceiverFamily::Mediatek:
        return "MediaTek";
    case ReceiverFamily::Unknown:
        break;
    }
    return "unknown";
}

std::u16string ReceiverText(const FamilyReport& report) {
    std::string text = "Receiver: " + std::string(FamilyName(report.family));
    if (!report.version.empty()) text += " " + report.version;
    return std::u16string(text.begin(), text.end()) + u"\r\n";
}

std::optional<FamilyReport> FamilyRecogniser::Learn(ReceiverFamily family, std::string version) {
    if (report_.family != ReceiverFamily::Unknown && report_.family != family) return std::nullopt;
    const bool newFamily = report_.family == ReceiverFamily::Unknown;
    const bool newVersion = report_.version.empty() && !version.empty();
    if (!newFamily && !newVersion) return std::nullopt;
    report_.family = family;
    if (newVersion) report_.version = std::move(version);
    return report_;
}

std::optional<FamilyReport> FamilyRecogniser::FeedLine(std::u16string_view line) {
    const std::string s = SentenceBytes(line);
    if (s.size() < 6) return std::nullopt;
    const std::string_view address = std::string_view(s).substr(1, 5);
    if (address.substr(2) == "TXT") { // $GPTXT, $GNTXT ...: the text is the fifth field
        const std::string text = Trimmed(Field(s, 4));
        if (ContainsNoCase(text, "u-blox")) return Learn(ReceiverFamily::Ublox, {});
        if (report_.family == ReceiverFamily::Ublox &&
            (text.rfind("ROM CORE", 0) == 0 || text.rfind("FWVER=", 0) == 0 ||
             text.rfind("SW VER", 0) == 0)) {
            const std::size_t eq = text.find('=');
            return Learn(ReceiverFamily::Ublox,
                         eq == std::string::npos ? text : Trimmed(text.substr(eq + 1)));
        }
        return std::nullopt;
    }
    if (s.rfind("$PUBX,", 0) == 0) return Learn(ReceiverFamily::Ublox, {});
    if (s.rfind("$PMTK705,", 0) == 0) {
        // Release, build id, model id (and, on some, a product name).
        std::string version = Field(s, 1);
        const std::string model = Field(s, 3);
        if (!model.empty()) version += " " + model;
        return Learn(ReceiverFamily::Mediatek, Trimmed(version));
    }
    if (s.rfind("$PMTK", 0) == 0 || s.rfind("$PQTM", 0) == 0)
        return Learn(ReceiverFamily::Mediatek, {});
    // SiRF's version answer: "$PSRFTXT,Version:GSW3.2.4..." or "$Version:GSW...".
    const std::size_t version = s.find("Version:");
    if (version != std::string::npos && s.find("Version2") == std::string::npos &&
        (s.rfind("$PSRF", 0) == 0 || s.rfind("$Version:", 0) == 0)) {
        const std::string text = Trimmed(s.substr(version + 8));
        if (ContainsNoCase(text, "GSW") || ContainsNoCase(text, "SiRF"))
            return Learn(ReceiverFamily::Sirf, text);
    }
    if (s.rfind("$PSRF", 0) == 0) return Learn(ReceiverFamily::Sirf, {});
    return std::nullopt;
}

std::optional<FamilyReport> FamilyRecogniser::FeedUbx(const UbxNotice& notice) {
    if (notice.ubxClass == kUbxClassMon && notice.ubxId == kUbxIdVer) {
        // swVersion (30 bytes), hwVersion (10 bytes).
        std::string version = PaddedText(notice.payload, 0, 30);
        const std::string hardware = PaddedText(notice.payload, 30, 10);
        if (!hardware.empty()) version += " (hardware " + hardware + ")";
        return Learn(ReceiverFamily::Ublox, Trimmed(version));
    }
    return Learn(ReceiverFamily::Ublox, {});
}

} // namespace fixscope
