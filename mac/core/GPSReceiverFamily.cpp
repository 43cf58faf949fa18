#include "GPSReceiverFamily.h"

#include <vector>

namespace {

// The text between "$" and "*" (or the line end), without CR LF or NUL.
std::string_view bodyOf(std::string_view line) {
    const auto dollar = line.find('$');
    if (dollar == std::string_view::npos) return {};
    line.remove_prefix(dollar + 1);
    const auto end = line.find_first_of("*\r\n", 0);
    line = line.substr(0, end);
    return line.substr(0, line.find('\0'));
}

std::vector<std::string_view> fieldsOf(std::string_view body) {
    std::vector<std::string_view> f;
    while (true) {
        const auto comma = body.find(',');
        f.push_back(body.substr(0, comma));
        if (comma == std::string_view::npos) break;
        body.remove_prefix(comma + 1);
    }
    return f;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace

std::string_view GPSReceiverRecognizer::familyName(GPSReceiverFamily family) {
    switch (family) {
    case GPSReceiverFamily::sirf:
        return "SiRF";
    case GPSReceiverFamily::ublox:
        return "u-blox";
    case GPSReceiverFamily::mediatek:
        return "MediaTek";
    case GPSReceiverFamily::unknown:
        break;
    }
    return "unknown";
}

std::string GPSReceiverRecognizer::describe(const GPSReceiverIdentity& identity) {
    std::string out = "Receiver: " + std::string(familyName(identity.family));
    if (!identity.version.empty()) out += " " + identity.version;
    return out;
}

// A new family, or a version for the known one; the first version given is kept.
std::optional<GPSReceiverIdentity> GPSReceiverRecognizer::learn(GPSReceiverFamily family,
                                                                std::string version) {
    GPSReceiverIdentity next = identity_;
    if (next.family != family) next = {family, {}};
    if (next.version.empty()) next.version = std::move(version);
    if (next == identity_) return std::nullopt;
    identity_ = next;
    return identity_;
}

std::optional<GPSReceiverIdentity> GPSReceiverRecognizer::noteLine(std::string_view line) {
    const std::string_view body = bodyOf(line);
    if (body.size() < 4) return std::nullopt;
    const auto f = fieldsOf(body);
    const std::string_view address = f[0];
    // u-blox: its text messages under any talker ($GPTXT, $GNTXT), its own $PUBX.
    if (address.size() == 5 && address.substr(2) == "TXT" && f.size() >= 5) {
        const std::string_view text = f[4];
        if (text.find("u-blox") != std::string_view::npos)
            return learn(GPSReceiverFamily::ublox, {});
        if (identity_.family == GPSReceiverFamily::ublox) {
            if (startsWith(text, "FWVER="))
                return learn(GPSReceiverFamily::ublox, trimmed(text.substr(6)));
            if (startsWith(text, "ROM CORE "))
                return learn(GPSReceiverFamily::ublox, trimmed(text));
        }
        return std::nullopt;
    }
    if (address == "PUBX") return learn(GPSReceiverFamily::ublox, {});
    if (startsWith(address, "PMTK")) {
        // $PMTK705,release,build,model,...: the answer to the version query.
        if (address == "PMTK705" && f.size() >= 2) {
            std::string version = trimmed(f[1]);
            if (f.size() >= 4 && !trimmed(f[3]).empty()) version += " (" + trimmed(f[3]) + ")";
            return learn(GPSReceiverFamily::mediatek, version);
        }
        return learn(GPSReceiverFamily::mediatek, {});
    }
    if (startsWith(address, "PQTM")) {
        if (address == "PQTMVERNO" && f.size() >= 2)
            return learn(GPSReceiverFamily::mediatek, trimmed(f[1]));
        return learn(GPSReceiverFamily::mediatek, {});
    }
    // SiRF: "$Version:GSW3..." at start-up, "$PSRFTXT,Version:..." and the rest.
    if (startsWith(body, "Version:"))
        return learn(GPSReceiverFamily::sirf, trimmed(body.substr(8)));
    if (startsWith(address, "PSRF")) {
        if (address == "PSRFTXT" && f.size() >= 2 && startsWith(f[1], "Version:"))
            return learn(GPSReceiverFamily::sirf, trimmed(f[1].substr(8)));
        return learn(GPSReceiverFamily::sirf, {});
    }
    return std::nullopt;
}

std::optional<GPSReceiverIdentity> GPSReceiverRecognizer::noteFrame(std::string_view frame) {
    if (frame.size() >= 2 && static_cast<unsigned char>(frame[0]) == 0xB5 &&
        static_cast<unsigned char>(frame[1]) == 0x62) {
        // MON-VER: its software version, 30 bytes padded with NUL, first.
        constexpr std::size_t kHeader = 6, kSoftwareWidth = 30;
        if (frame.size() >= kHeader + kSoftwareWidth + 2 && frame[2] == 0x0A && frame[3] == 0x04)
            return learn(GPSReceiverFamily::ublox, trimmed(frame.substr(kHeader, kSoftwareWidth)));
        return learn(GPSReceiverFamily::ublox, {});
    }
    // SiRF binary and RTCM 3 frames name no family: a SiRF receiver switched to
    // binary, or corrections passed through by any receiver.
    return std::nullopt;
}
