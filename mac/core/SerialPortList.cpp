#include "SerialPortList.h"

#include "GPSNetworkSource.h"
#include "GPSSocket.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <libudev.h>
#include <memory>
#include <sstream>

namespace {

// Device names compare by their text, with runs of digits compared as numbers,
// so ttyS2 comes before ttyS10 and ttyUSB0 before ttyUSB1.
bool naturalLess(std::string_view a, std::string_view b) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && isDigit(a[ie]))
                ++ie;
            while (je < b.size() && isDigit(b[je]))
                ++je;
            auto na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            while (na.size() > 1 && na[0] == '0')
                na.remove_prefix(1);
            while (nb.size() > 1 && nb[0] == '0')
                nb.remove_prefix(1);
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    return a < b; // equal under the natural order (leading zeros): keep it strict
}

// rfcomm links are virtual devices in sysfs, yet they are serial lines a
// receiver can sit on.
bool isRfcomm(const TtyDevice& tty) {
    return tty.sysName.rfind("rfcomm", 0) == 0;
}

bool isSerialTty(const TtyDevice& tty) {
    if (tty.devNode.empty()) return false;
    if (isRfcomm(tty)) return true;
    // Virtual terminals, the console device and ptys have no parent device.
    if (!tty.hasParent) return false;
    // The kernel creates serial-core ports for every possible UART; those where no
    // UART answered have type 0.
    if (tty.uartType && *tty.uartType == "0") return false;
    return true;
}

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <class T> using UdevPtr = std::unique_ptr<T, UdevDeleter>;

std::string text(const char* s) {
    return s ? std::string(s) : std::string();
}

} // namespace

std::optional<std::vector<TtyDevice>> SerialPortList::enumerateTtys() {
    UdevPtr<udev> context(udev_new());
    if (!context) return std::nullopt;
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate) return std::nullopt;
    if (udev_enumerate_add_match_subsystem(enumerate.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0)
        return std::nullopt;

    std::vector<TtyDevice> ttys;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UdevPtr<udev_device> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device) continue;
        TtyDevice tty;
        tty.sysName = text(udev_device_get_sysname(device.get()));
        tty.devNode = text(udev_device_get_devnode(device.get()));
        // The parent belongs to the device and is not unreferenced separately.
        tty.hasParent = udev_device_get_parent(device.get()) != nullptr;
        if (const char* type = udev_device_get_sysattr_value(device.get(), "type"))
            tty.uartType = std::string(type);
        ttys.push_back(std::move(tty));
    }
    return ttys;
}

// /proc/consoles holds one console a line, its device name first:
//   ttyS0                -W- (EC  p a)    4:64
std::vector<std::string> SerialPortList::parseConsoles(std::string_view procConsoles) {
    std::vector<std::string> names;
    std::istringstream lines{std::string(procConsoles)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name) names.push_back(name);
    }
    return names;
}

std::string SerialPortList::readConsoles() {
    std::ifstream file("/proc/consoles");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> SerialPortList::selectPorts(const std::vector<TtyDevice>& ttys,
                                                     const std::vector<std::string>& consoles,
                                                     std::string_view extraPorts) {
    std::vector<std::string> ports;
    for (const auto& tty : ttys) {
        if (!isSerialTty(tty)) continue;
        if (std::find(consoles.begin(), consoles.end(), tty.sysName) != consoles.end()) continue;
        if (std::find(ports.begin(), ports.end(), tty.devNode) != ports.end()) continue;
        ports.push_back(tty.devNode);
    }
    std::sort(ports.begin(), ports.end(),
              [](const std::string& a, const std::string& b) { return naturalLess(a, b); });

    // gpsd:// and tcp:// entries are kept whole, although their port follows a colon.
    for (std::string& path : splitPortList(extraPorts)) {
        if (std::find(ports.begin(), ports.end(), path) != ports.end()) continue;
        ports.push_back(std::move(path));
    }
    return ports;
}

bool SerialPortList::localGpsdAnswers() {
    // A gpsd on this machine is offered without the user typing its address;
    // the probe takes a connection on the loopback, a quarter of a second at most.
    return GPSSocket::answersAsGpsd(localGpsd(), std::chrono::milliseconds(250));
}

std::optional<std::vector<std::string>> SerialPortList::machinePorts() {
    const char* extra = std::getenv("FIX_EXTRA_PORTS");
    const std::string_view extraPorts = extra ? extra : "";
    const auto ttys = enumerateTtys();
    auto ports = selectPorts(ttys ? *ttys : std::vector<TtyDevice>{}, parseConsoles(readConsoles()),
                             extraPorts);
    if (!ttys && ports.empty()) return std::nullopt;
    return ports;
}
