#pragma once
// The serial ports offered in the port list: real serial ttys that udev knows
// (USB and ACM adapters, platform UARTs that exist, Bluetooth rfcomm), each
// shown as "<model or driver> (ttyUSB0)", never a kernel console; then the
// device paths of FIX_EXTRA_PORTS. Reading udev is kept apart from the
// choice, so the choice can be tested with made-up devices.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fixui {

struct TtyCandidate {
    std::string sysName;  // ttyUSB0
    std::string model;    // from the device database or the device itself; may be empty
    std::string driver;   // driver of the nearest parent that has one; may be empty
    bool hasParentDevice; // a hardware device stands behind the tty
    std::string uartType; // sysfs "type" of a platform UART ("0": no UART at that address)
};

// Device names of the kernel consoles, from the text of /proc/consoles
// ("ttyS0                -W- (EC p a)    4:64" gives ttyS0).
std::set<std::string> ParseConsoles(std::string_view procConsoles);

// The list entries for the candidates (in their order), "gpsd (localhost)"
// when `localGpsd` (a gpsd answers on this machine), and the extra ports (the
// colon-separated value of FIX_EXTRA_PORTS, may be null; gpsd:// and tcp://
// entries in it are kept whole).
std::vector<std::string> BuildPortEntries(const std::vector<TtyCandidate>& candidates,
                                          const std::set<std::string>& consoles,
                                          const char* extraPorts, bool localGpsd = false);

// The index among `entries` of the port that `request` names (--port): the
// entry's own text, or the path of its device ("/dev/ttyUSB0" names
// "<model> (ttyUSB0)"), also through a symlink such as /dev/serial/by-id/...:
// both sides are compared after `resolve`. -1 when no entry matches.
int FindPortEntry(const std::vector<std::string>& entries, const std::string& request,
                  const std::function<std::string(const std::string&)>& resolve);

// The path with every symlink followed (realpath), or the path as it is when
// it cannot be resolved (a device that is not there).
std::string ResolvedPath(const std::string& path);

// What udev reports now, sorted by device name.
std::vector<TtyCandidate> EnumerateTtys();

// Whether a gpsd answers on this machine (see fixscope::LocalGpsd), asked
// with a short connection attempt: a quarter of a second at most, name
// look-up included. Never on a window thread (see GpsdProbe).
bool LocalGpsdAnswers();

// The whole list as the setup panel shows it, without "Log File:"; with
// "gpsd (localhost)" when `localGpsd` (the answer of LocalGpsdAnswers).
std::vector<std::string> ListSerialPorts(bool localGpsd);

} // namespace fixui
