#include "ReceiverIdentity.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <memory>

namespace fixscope {

namespace {

std::string Resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

} // namespace

std::string ReceiverIdentity(const std::string& path, const std::string& byIdFolder) {
    const std::string device = Resolved(path);
    if (device.empty()) return path;
    if (path.rfind(byIdFolder + "/", 0) == 0) return path; // already the stable name
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(byIdFolder.c_str()), ::closedir);
    if (!folder) return path;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string link = byIdFolder + "/" + name;
        if (Resolved(link) == device) return link;
    }
    return path;
}

} // namespace fixscope
