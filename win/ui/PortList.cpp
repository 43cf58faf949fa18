#include "PortList.h"

#include "DeviceName.h"
#include "NetworkSource.h"
#include "SocketConnection.h"

#include <libudev.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace fixui {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Serial ttys that are real devices by their name alone. Virtual consoles
// (tty0..tty63), pseudo-terminals and the console device are not listed.
bool IsSerialName(std::string_view name) {
    return StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM") || StartsWith(name, "ttyS") ||
           StartsWith(name, "ttyAMA") || StartsWith(name, "ttymxc") || StartsWith(name, "ttySAC") ||
           StartsWith(name, "ttyO") || StartsWith(name, "rfcomm");
}

bool IsPlatformUart(std::string_view name) {
    return StartsWith(name, "ttyS");
}

std::string Readable(std::string text) {
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

// A device name as (letters, number): "ttyS10" is ("ttyS", 10).
std::pair<std::string, long> NaturalKey(const std::string& name) {
    size_t digits = name.find_last_not_of("0123456789") + 1;
    long number = digits < name.size() ? std::strtol(name.c_str() + digits, nullptr, 10) : -1;
    return {name.substr(0, digits), number};
}

const char* Property(udev_device* dev, const char* key) {
    const char* v = udev_device_get_property_value(dev, key);
    return v && *v ? v : nullptr;
}

} // namespace

std::set<std::string> ParseConsoles(std::string_view procConsoles) {
    std::set<std::string> names;
    std::istringstream in{std::string(procConsoles)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        if (fields >> name) names.insert(name);
    }
    return names;
}

std::vector<std::string> BuildPortEntries(const std::vector<TtyCandidate>& candidates,
                                          const std::set<std::string>& consoles,
                                          const char* extraPorts, bool localGpsd) {
    std::vector<std::string> entries;
    for (const TtyCandidate& c : candidates) {
        if (!IsSerialName(c.sysName) || consoles.count(c.sysName)) continue;
        const bool rfcomm = StartsWith(c.sysName, "rfcomm");
        if (!rfcomm && !c.hasParentDevice) continue;
        // The 8250 driver registers ttyS0..ttyS31 whether or not a UART
        // answers there; "type" 0 means nothing is at that address.
        if (IsPlatformUart(c.sysName) && (c.uartType.empty() || c.uartType == "0")) continue;
        std::string label = !c.model.empty()    ? Readable(c.model)
                            : !c.driver.empty() ? c.driver
                            : rfcomm            ? std::string("Bluetooth serial")
                                                : std::string("Serial port");
        entries.push_back(label + " (" + c.sysName + ")");
    }
    if (localGpsd) entries.emplace_back(fixscope::kLocalGpsdEntry);
    if (extraPorts)
        for (std::string& entry : fixscope::SplitPortList(extraPorts))
            entries.push_back(std::move(entry));
    return entries;
}

std::vector<TtyCandidate> EnumerateTtys() {
    std::vector<TtyCandidate> out;
    udev* ctx = udev_new();
    if (!ctx) return out;
    udev_enumerate* en = udev_enumerate_new(ctx);
    if (en) {
        udev_enumerate_add_match_subsystem(en, "tty");
        udev_enumerate_scan_devices(en);
        udev_list_entry* entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(en)) {
            udev_device* dev = udev_device_new_from_syspath(ctx, udev_list_entry_get_name(entry));
            if (!dev) continue;
            TtyCandidate c;
            c.sysName = udev_device_get_sysname(dev) ? udev_device_get_sysname(dev) : "";
            udev_device* parent = udev_device_get_parent(dev);
            c.hasParentDevice = parent != nullptr;
            const char* model = Property(dev, "ID_MODEL_FROM_DATABASE");
            if (!model) model = Property(dev, "ID_MODEL");
            if (model) c.model = model;
            for (udev_device* p = parent; p && c.driver.empty(); p = udev_device_get_parent(p))
                if (const char* d = udev_device_get_driver(p)) c.driver = d;
            if (const char* type = udev_device_get_sysattr_value(dev, "type")) c.uartType = type;
            out.push_back(std::move(c));
            udev_device_unref(dev);
        }
        udev_enumerate_unref(en);
    }
    udev_unref(ctx);
    // Natural order: ttyS2 before ttyS10, so the list stays the same from run to run.
    std::sort(out.begin(), out.end(), [](const TtyCandidate& a, const TtyCandidate& b) {
        return NaturalKey(a.sysName) < NaturalKey(b.sysName);
    });
    return out;
}

std::vector<std::string> ListSerialPorts(bool localGpsd) {
    std::ifstream consolesFile("/proc/consoles");
    std::stringstream text;
    text << consolesFile.rdbuf();
    return BuildPortEntries(EnumerateTtys(), ParseConsoles(text.str()),
                            std::getenv("FIX_EXTRA_PORTS"), localGpsd);
}

bool LocalGpsdAnswers() {
    // On this machine a connection is taken or refused at once; the greeting
    // follows within milliseconds. A quarter of a second covers a busy machine,
    // and bounds the look-up of "localhost" too.
    return fixscope::SocketConnection::AnswersAsGpsd(fixscope::LocalGpsd(),
                                                     std::chrono::milliseconds(250));
}

int FindPortEntry(const std::vector<std::string>& entries, const std::string& request,
                  const std::function<std::string(const std::string&)>& resolve) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == request) return static_cast<int>(i);
    const std::string wanted = resolve(request);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::u16string entry(entries[i].begin(), entries[i].end());
        const auto device = fixscope::DeviceName(entry);
        if (device && resolve(*device) == wanted) return static_cast<int>(i);
    }
    return -1;
}

std::string ResolvedPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string out(resolved);
    std::free(resolved);
    return out;
}

} // namespace fixui
