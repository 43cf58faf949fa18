#pragma once
// Twin of fixscope's win/link/NetworkSource.h. Receivers that are not serial devices:
// `gpsd://HOST[:PORT]` (a gpsd that owns the receiver and passes its NMEA on) and `tcp://HOST:PORT`
// (a receiver that streams NMEA over TCP). They are named wherever a port is: in the settings
// drawer's port list, in FIX_EXTRA_PORTS and in the stored "serialPort".
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GPSNetworkSource {
    enum class Kind { Gpsd, Tcp };
    Kind kind = Kind::Tcp;
    std::string host;
    std::uint16_t port = 0;
    // "gpsd://127.0.0.1:2947", the name messages use.
    std::string name() const;
    friend bool operator==(const GPSNetworkSource&, const GPSNetworkSource&) = default;
};

// How long after a failed attempt a network receiver is tried again (after a
// refusal, an unknown host, no answer, or a lost connection).
inline constexpr std::chrono::milliseconds kNetworkRetry{2000};

// gpsd's own port.
inline constexpr std::uint16_t kGpsdPort = 2947;
// The entry offered when a gpsd answers on this machine.
inline constexpr std::string_view kLocalGpsdEntry = "gpsd (localhost)";
// What gpsd is asked for once connected: every receiver's sentences as they
// came. gpsd answers with JSON reports (lines that begin with '{') and then
// relays the NMEA lines.
inline constexpr std::string_view kGpsdWatchRequest = "?WATCH={\"enable\":true,\"nmea\":true}\n";

// The source a port text names: "gpsd://HOST[:PORT]" (port 2947 by default),
// "tcp://HOST:PORT", an IPv6 host in brackets ("tcp://[::1]:10110"), or
// kLocalGpsdEntry (see localGpsd). Nothing for any other text, a missing host
// or port, or a port outside 1..65535.
std::optional<GPSNetworkSource> parseNetworkSource(std::string_view text);

// Whether a port text starts like a network receiver's name: a scheme word
// followed by "://", or "gpsd" or "tcp" followed by ':' or '/' ("gpsd:/host",
// "tcp//host:1"). Such a text is never taken for a device.
bool looksLikeNetworkSource(std::string_view text);

// What is wrong with a text that starts like a network receiver's name but
// names none, in a few words for the user: "no port: write tcp://HOST:PORT",
// "write IPv6 addresses in brackets: tcp://[::1]:10110", ... Empty for a
// valid name and for every text that does not start like one (a device).
std::string networkSourceFault(std::string_view text);

// The gpsd of this machine: localhost:2947, or the HOST:PORT of the environment
// variable FIX_GPSD_PROBE when it names one (so tests can use a gpsd of their
// own on a free port without disturbing the system's).
GPSNetworkSource localGpsd();

// The entries of a colon-separated port list (FIX_EXTRA_PORTS): device paths,
// and network sources kept whole although their port follows a colon
// ("gpsd://localhost:2947:/dev/pts/3" is two entries). Empty entries are left
// out. A mistyped network entry ("gpsd:/host", "tcp://host") and an IPv6
// address without brackets ("tcp://::1:10110") stay one entry, which
// networkSourceFault then names, rather than falling apart into device names.
std::vector<std::string> splitPortList(std::string_view list);
