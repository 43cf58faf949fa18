#include "GPSNetworkSource.h"

#include <charconv>
#include <cstdlib>

namespace {

constexpr std::string_view kGpsdScheme = "gpsd://";
constexpr std::string_view kTcpScheme = "tcp://";

std::optional<std::uint16_t> ParsePort(std::string_view text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// "HOST", "HOST:PORT", "[V6]" or "[V6]:PORT" into host and port text.
bool SplitHostPort(std::string_view rest, std::string_view& host, std::string_view& port) {
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return false;
        host = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
        if (rest.empty()) return true;
        if (rest.front() != ':') return false;
        port = rest.substr(1);
        return true;
    }
    const auto colon = rest.find(':');
    host = rest.substr(0, colon);
    if (colon != std::string_view::npos) port = rest.substr(colon + 1);
    return colon == std::string_view::npos || !port.empty();
}

std::optional<GPSNetworkSource> ParseHostPort(std::string_view rest, GPSNetworkSource::Kind kind,
                                              std::optional<std::uint16_t> defaultPort) {
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    std::string_view host, portText;
    if (!SplitHostPort(rest, host, portText) || host.empty()) return std::nullopt;
    std::optional<std::uint16_t> port = portText.empty() ? defaultPort : ParsePort(portText);
    if (!port) return std::nullopt;
    return GPSNetworkSource{kind, std::string(host), *port};
}

} // namespace

std::string GPSNetworkSource::name() const {
    const bool v6 = host.find(':') != std::string::npos;
    return std::string(kind == Kind::Gpsd ? kGpsdScheme : kTcpScheme) + (v6 ? "[" : "") + host +
           (v6 ? "]" : "") + ":" + std::to_string(port);
}

std::optional<GPSNetworkSource> parseNetworkSource(std::string_view text) {
    if (text == kLocalGpsdEntry) return localGpsd();
    if (text.starts_with(kGpsdScheme))
        return ParseHostPort(text.substr(kGpsdScheme.size()), GPSNetworkSource::Kind::Gpsd,
                             kGpsdPort);
    if (text.starts_with(kTcpScheme))
        return ParseHostPort(text.substr(kTcpScheme.size()), GPSNetworkSource::Kind::Tcp,
                             std::nullopt);
    return std::nullopt;
}

GPSNetworkSource localGpsd() {
    if (const char* probe = std::getenv("FIX_GPSD_PROBE"); probe && *probe) {
        if (auto source = ParseHostPort(probe, GPSNetworkSource::Kind::Gpsd, kGpsdPort))
            return *source;
    }
    return GPSNetworkSource{GPSNetworkSource::Kind::Gpsd, "localhost", kGpsdPort};
}

std::vector<std::string> splitPortList(std::string_view list) {
    std::vector<std::string> entries;
    while (!list.empty()) {
        std::size_t end = list.find(':');
        if (list.starts_with(kGpsdScheme) || list.starts_with(kTcpScheme)) {
            // The scheme's own colon, the host (an IPv6 one in brackets), then
            // a port when digits follow the next colon.
            std::size_t at = list.find("//") + 2;
            if (at < list.size() && list[at] == '[') {
                const auto close = list.find(']', at);
                at = close == std::string_view::npos ? list.size() : close;
            }
            end = list.find(':', at);
            if (end != std::string_view::npos) {
                std::size_t digits = end + 1;
                while (digits < list.size() && list[digits] >= '0' && list[digits] <= '9')
                    ++digits;
                if (digits > end + 1 && (digits == list.size() || list[digits] == ':'))
                    end = digits == list.size() ? std::string_view::npos : digits;
            }
        }
        const std::string_view entry = list.substr(0, end);
        if (!entry.empty()) entries.emplace_back(entry);
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return entries;
}
