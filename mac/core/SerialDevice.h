#pragma once
// What fixwatch knows about a serial device beyond its open descriptor: the
// stable name a receiver comes back under after it was pulled out, and the
// other processes that hold the device open.
#include <string>
#include <sys/types.h>
#include <vector>

class SerialDevice {
  public:
    // udev's folder of stable names for USB serial devices.
    static constexpr const char* kByIdFolder = "/dev/serial/by-id";

    // The name to look for the receiver under when it comes back: its link in
    // `byIdFolder` when udev made one for the device `path` leads to (a USB
    // receiver plugged back in may become another ttyUSBn but keeps that name),
    // else `path` itself.
    static std::string stableName(const std::string& path,
                                  const std::string& byIdFolder = kByIdFolder);

    struct Holder {
        pid_t pid = 0;
        std::string name; // command name
        friend bool operator==(const Holder&, const Holder&) = default;
    };
    // The processes other than this one with a descriptor open on the
    // character device `device` (st_rdev), from `procRoot`/<pid>/fd. Two
    // readers of one line each get part of every sentence; a GPS daemon is the
    // usual other one. Processes this user may not look into are not found.
    static std::vector<Holder> holders(dev_t device, const std::string& procRoot = "/proc");
    // "in use by gpsd (process 812)", several joined by ", "; empty for none.
    static std::string describeHolders(const std::vector<Holder>& holders);
};
