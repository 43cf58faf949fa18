#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fixscope {

// The device path of a port-list entry:
//   "USB-Serial Controller (ttyUSB0)" -> /dev/ttyUSB0 (text in the last parentheses)
//   "/tmp/gpssim-pty"                 -> as it is (extra ports are absolute paths)
//   "ttyS1"                           -> /dev/ttyS1
// Nothing for an entry with "(" and no ")" after it, or empty parentheses.
std::optional<std::string> DeviceName(std::u16string_view entry);

} // namespace fixscope
