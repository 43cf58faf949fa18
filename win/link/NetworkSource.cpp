// Twin of fixwatch's mac/core/GPSNetworkSource.cpp.
#include "NetworkSource.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace fixscope {
namespace {

constexpr std::string_view kGpsdScheme = "gpsd://";
constexpr std::string_view kTcpScheme = "tcp://";
constexpr std::string_view kSchemeEnd = "://";

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The scheme word a text starts with ("tcp" of "tcp://h:1"); empty when it
// starts with anything but a letter.
std::string_view SchemeWord(std::string_view text) {
    if (text.empty() || !IsLetter(text.front())) return {};
    std::size_t n = 1;
    while (n < text.size() && (IsLetter(text[n]) || IsDigit(text[n]) || text[n] == '+' ||
                               text[n] == '-' || text[n] == '.'))
        ++n;
    return text.substr(0, n);
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

// Where the host starts in a text that LooksLikeNetworkSource: after the
// scheme word, a colon if there is one, and the slashes.
std::size_t HostStart(std::string_view text) {
    std::size_t at = SchemeWord(text).size();
    if (at < text.size() && text[at] == ':') ++at;
    while (at < text.size() && text[at] == '/')
        ++at;
    return at;
}

// A piece of an IPv6 address between colons: hexadecimal digits (dots too,
// for an IPv4 tail), perhaps with a scope ("1%eth0"); empty between "::".
bool IsAddressPiece(std::string_view piece) {
    const std::size_t scope = piece.find('%');
    const std::string_view address = piece.substr(0, scope);
    if (!std::all_of(address.begin(), address.end(), [](char c) {
            return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '.';
        }))
        return false;
    if (scope == std::string_view::npos) return true;
    const std::string_view name = piece.substr(scope + 1);
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return IsLetter(c) || IsDigit(c) || c == '_';
    });
}

struct Parsed {
    std::optional<NetworkSource> source;
    std::string fault;
};

Parsed Fault(std::string text) {
    return Parsed{std::nullopt, std::move(text)};
}

// "HOST", "HOST:PORT", "[V6]" or "[V6]:PORT" into a source of `kind`.
Parsed ParseHostPort(std::string_view rest, NetworkSource::Kind kind,
                     std::optional<std::uint16_t> defaultPort) {
    const std::string_view scheme = kind == NetworkSource::Kind::Gpsd ? kGpsdScheme : kTcpScheme;
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    std::string_view host;
    std::optional<std::string_view> portText;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return Fault("no ']' after the IPv6 address");
        host = rest.substr(1, close - 1);
        const std::string_view after = rest.substr(close + 1);
        if (!after.empty() && after.front() != ':')
            return Fault("\"" + std::string(after) + "\" after the address");
        if (!after.empty()) portText = after.substr(1);
    } else {
        const auto colon = rest.find(':');
        if (colon != std::string_view::npos &&
            rest.find(':', colon + 1) != std::string_view::npos) {
            // More than one colon: an IPv6 address, whose colons would be
            // taken for the port's.
            // The last piece is taken for the port unless it ends a "::".
            const auto last = rest.rfind(':');
            const std::string_view tail = rest.substr(last + 1);
            const std::string example = AllDigits(tail) && rest[last - 1] != ':'
                                            ? std::string(scheme) + "[" +
                                                  std::string(rest.substr(0, last)) +
                                                  "]:" + std::string(tail)
                                            : std::string(scheme) + "[" + std::string(rest) + "]";
            return Fault("write IPv6 addresses in brackets: " + example);
        }
        host = rest.substr(0, colon);
        if (colon != std::string_view::npos) portText = rest.substr(colon + 1);
    }
    if (host.empty()) return Fault("no host");
    if (host.find_first_of("/ \t[]@?#") != std::string_view::npos)
        return Fault("\"" + std::string(host) + "\" is no host name");
    if (!portText) {
        if (!defaultPort) return Fault("no port: write " + std::string(scheme) + "HOST:PORT");
        return Parsed{NetworkSource{kind, std::string(host), *defaultPort}, {}};
    }
    if (portText->empty()) return Fault("no port after ':'");
    if (!AllDigits(*portText)) return Fault("port \"" + std::string(*portText) + "\" is no number");
    unsigned value = 0;
    const auto [end, ec] =
        std::from_chars(portText->data(), portText->data() + portText->size(), value);
    if (ec != std::errc() || value < 1 || value > 65535)
        return Fault("port " + std::string(*portText) + " is not between 1 and 65535");
    return Parsed{NetworkSource{kind, std::string(host), static_cast<std::uint16_t>(value)}, {}};
}

Parsed Parse(std::string_view text) {
    if (text == kLocalGpsdEntry) return Parsed{LocalGpsd(), {}};
    if (!LooksLikeNetworkSource(text)) return {};
    if (text.starts_with(kGpsdScheme))
        return ParseHostPort(text.substr(kGpsdScheme.size()), NetworkSource::Kind::Gpsd, kGpsdPort);
    if (text.starts_with(kTcpScheme))
        return ParseHostPort(text.substr(kTcpScheme.size()), NetworkSource::Kind::Tcp,
                             std::nullopt);
    const std::string word(SchemeWord(text));
    if (!SameWord(word, "gpsd") && !SameWord(word, "tcp"))
        return Fault("\"" + word +
                     "\" is no kind of receiver: write gpsd://HOST or tcp://HOST:PORT");
    if (word != "gpsd" && word != "tcp") return Fault("write \"" + word + "\" in small letters");
    return Fault("write " + word + std::string(kSchemeEnd) + " (a colon and two slashes) before " +
                 "the host");
}

} // namespace

std::string NetworkSource::Name() const {
    const bool v6 = host.find(':') != std::string::npos;
    return std::string(kind == Kind::Gpsd ? kGpsdScheme : kTcpScheme) + (v6 ? "[" : "") + host +
           (v6 ? "]" : "") + ":" + std::to_string(port);
}

std::optional<NetworkSource> ParseNetworkSource(std::string_view text) {
    return Parse(text).source;
}

bool LooksLikeNetworkSource(std::string_view text) {
    const std::string_view word = SchemeWord(text);
    if (word.empty()) return false;
    const std::string_view rest = text.substr(word.size());
    if (rest.starts_with(kSchemeEnd)) return true;
    return (SameWord(word, "gpsd") || SameWord(word, "tcp")) &&
           (rest.starts_with(":") || rest.starts_with("/"));
}

std::string NetworkSourceFault(std::string_view text) {
    return Parse(text).fault;
}

NetworkSource LocalGpsd() {
    if (const char* probe = std::getenv("FIX_GPSD_PROBE"); probe && *probe) {
        if (auto source = ParseHostPort(probe, NetworkSource::Kind::Gpsd, kGpsdPort).source)
            return *source;
    }
    return NetworkSource{NetworkSource::Kind::Gpsd, "localhost", kGpsdPort};
}

std::vector<std::string> SplitPortList(std::string_view list) {
    std::vector<std::string> entries;
    while (!list.empty()) {
        std::size_t end = list.find(':');
        if (LooksLikeNetworkSource(list)) {
            // The scheme with its colon and slashes, then the host (an IPv6
            // one in brackets), then a port when digits follow the next colon.
            std::size_t at = HostStart(list);
            std::size_t pieces = 0;
            std::size_t afterPieces = at;
            if (at < list.size() && list[at] == '[') {
                const auto close = list.find(']', at);
                at = close == std::string_view::npos ? list.size() : close;
            } else {
                // An IPv6 address without brackets ("::1:10110"): its colons
                // are not the list's, so its pieces stay together as one
                // entry, refused with the reason when it is opened.
                for (std::size_t from = at;;) {
                    const std::size_t colon = list.find(':', from);
                    if (!IsAddressPiece(list.substr(from, colon - from))) break;
                    ++pieces;
                    afterPieces = colon;
                    if (colon == std::string_view::npos) break;
                    from = colon + 1;
                }
            }
            if (pieces >= 3) {
                end = afterPieces;
            } else {
                end = list.find(':', at);
                if (end != std::string_view::npos) {
                    std::size_t digits = end + 1;
                    while (digits < list.size() && IsDigit(list[digits]))
                        ++digits;
                    if (digits > end + 1 && (digits == list.size() || list[digits] == ':'))
                        end = digits == list.size() ? std::string_view::npos : digits;
                }
            }
        }
        const std::string_view entry = list.substr(0, end);
        if (!entry.empty()) entries.emplace_back(entry);
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return entries;
}

} // namespace fixscope
