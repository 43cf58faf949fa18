#include "ExecutableFolder.h"

#include <climits>
#include <unistd.h>

namespace fixscope {

std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return {};
    const std::string full(path, static_cast<std::size_t>(n));
    const std::size_t slash = full.rfind('/');
    if (slash == std::string::npos) return {};
    return full.substr(0, slash == 0 ? 1 : slash);
}

} // namespace fixscope
