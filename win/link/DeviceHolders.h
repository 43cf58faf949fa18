#pragma once
// Which other processes hold a device open. Two programs reading one serial
// line each get about half of its bytes, so every line arrives cut; the
// usual culprit is a GPS daemon started by the system.
#include <string>
#include <sys/types.h>
#include <vector>

namespace fixscope {

struct DeviceHolder {
    pid_t pid = 0;
    std::string name; // the process's command name
    friend bool operator==(const DeviceHolder&, const DeviceHolder&) = default;
};

// The processes other than this one with a descriptor open on the character
// device `device` (st_rdev), found in `procRoot`/<pid>/fd. Processes whose
// descriptors this user may not read are not found (a device held by such a
// process is then usually refused as busy by its exclusive mark).
std::vector<DeviceHolder> DeviceHolders(dev_t device, const std::string& procRoot = "/proc");

// "in use by gpsd (process 812)", several joined by ", "; empty for none.
std::string DescribeHolders(const std::vector<DeviceHolder>& holders);

} // namespace fixscope
