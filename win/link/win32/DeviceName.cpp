// The device path of a port-list entry on Windows:
//   "USB Serial Port (COM3)" -> \\.\COM3 (text in the last parentheses)
//   "COM12"                  -> \\.\COM12 (the device namespace: COM10 and
//                               above open only through it)
//   "\\.\CNCA0"              -> as it is (a device path given in full)
#include "DeviceName.h"

#include "FixedText.h"

namespace fixscope {

std::optional<std::string> DeviceName(std::u16string_view entry) {
    if (entry.empty()) return std::nullopt;
    if (entry.starts_with(u"\\\\")) return ToUtf8(entry);
    std::u16string_view name = entry;
    if (const std::size_t open = entry.rfind(u'('); open != std::u16string_view::npos) {
        const std::size_t close = entry.find(u')', open);
        if (close == std::u16string_view::npos || close == open + 1) return std::nullopt;
        name = entry.substr(open + 1, close - open - 1);
    }
    // A device name, never a path to somewhere else.
    if (name.find_first_of(u"\\/:") != std::u16string_view::npos) return std::nullopt;
    return "\\\\.\\" + ToUtf8(name);
}

} // namespace fixscope
