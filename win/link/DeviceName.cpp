#include "DeviceName.h"

#include "FixedText.h"

namespace fixscope {

std::optional<std::string> DeviceName(std::u16string_view entry) {
    if (entry.empty()) return std::nullopt;
    if (entry.front() == u'/') return ToUtf8(entry);
    const std::size_t open = entry.rfind(u'(');
    if (open == std::u16string_view::npos) return "/dev/" + ToUtf8(entry);
    const std::size_t close = entry.find(u')', open);
    if (close == std::u16string_view::npos || close == open + 1) return std::nullopt;
    const std::u16string_view name = entry.substr(open + 1, close - open - 1);
    // A name inside the parentheses is a device under /dev (ttyUSB0, pts/3),
    // never a path out of it.
    if (name.find(u"..") != std::u16string_view::npos) return std::nullopt;
    return "/dev/" + ToUtf8(name);
}

} // namespace fixscope
