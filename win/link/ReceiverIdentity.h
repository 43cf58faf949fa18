#pragma once
// Which device is "the same receiver" when one comes back after it went away.
#include <string>

namespace fixscope {

// udev's folder of stable names for USB serial devices.
inline constexpr const char* kSerialByIdFolder = "/dev/serial/by-id";

// The name to look for the receiver under again: its link in `byIdFolder`
// when udev made one for the device `path` leads to (a USB receiver that is
// plugged back in may become another ttyUSBn, but keeps its by-id name), else
// `path` itself (which may be a link of its own, followed afresh on every open).
std::string ReceiverIdentity(const std::string& path,
                             const std::string& byIdFolder = kSerialByIdFolder);

} // namespace fixscope
