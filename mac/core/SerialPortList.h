#pragma once
// The list of serial ports offered to the user: the device path of every real
// serial tty (USB adapters, ACM modems, platform UARTs that exist, rfcomm links)
// in a stable order, never the kernel's console, followed by the paths named in
// the environment variable FIX_EXTRA_PORTS (colon-separated).
//
// The choice is pure (selectPorts) over two inputs read separately: the tty
// devices as udev reports them, and the console names of /proc/consoles.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the settings drawer's port list offers to be filled (the combo box).
class PortListSink {
  public:
    virtual ~PortListSink() = default;
    virtual void addItem(const std::string& devicePath) = 0;
};

// One device of udev's "tty" subsystem.
struct TtyDevice {
    std::string sysName;    // "ttyUSB0"
    std::string devNode;    // "/dev/ttyUSB0"; empty when udev gives no node
    bool hasParent = false; // false for the kernel's virtual terminals and ptys
    // The sysfs "type" of a serial-core port; "0" means no UART answers there.
    std::optional<std::string> uartType;
};

class SerialPortList {
  public:
    // Every device of the "tty" subsystem, or no value when udev cannot start.
    static std::optional<std::vector<TtyDevice>> enumerateTtys();
    // The device names listed in a /proc/consoles text ("ttyS0", "tty0").
    static std::vector<std::string> parseConsoles(std::string_view procConsoles);
    // The contents of /proc/consoles, empty when it cannot be read.
    static std::string readConsoles();

    // The ports to offer: the real serial ttys of `ttys` that are not consoles,
    // in natural order of their device paths (ttyS2 before ttyS10), then the
    // non-empty paths of `extraPorts` (colon-separated; gpsd:// and tcp://
    // entries kept whole) not listed already.
    static std::vector<std::string> selectPorts(const std::vector<TtyDevice>& ttys,
                                                const std::vector<std::string>& consoles,
                                                std::string_view extraPorts);

    // Whether a gpsd answers on this machine (localhost:2947, or FIX_GPSD_PROBE):
    // a quarter of a second at most, name look-up included. Never on the
    // window thread (see GPSGpsdProbe).
    static bool localGpsdAnswers();
    // The list for this machine: udev, /proc/consoles and FIX_EXTRA_PORTS. No
    // value when udev cannot start and FIX_EXTRA_PORTS names nothing. The
    // local gpsd is not asked about here: the settings drawer asks off the
    // window thread and adds "gpsd (localhost)" when one answers.
    static std::optional<std::vector<std::string>> machinePorts();
};
