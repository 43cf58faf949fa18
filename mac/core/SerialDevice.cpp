#include "SerialDevice.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Folder = std::unique_ptr<DIR, int (*)(DIR*)>;

std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool isNumber(const char* text) {
    if (*text == 0) return false;
    for (; *text; ++text)
        if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    return true;
}

bool holdsDevice(const std::string& fdFolder, dev_t device) {
    Folder fds(::opendir(fdFolder.c_str()), ::closedir);
    if (!fds) return false;
    while (const dirent* entry = ::readdir(fds.get())) {
        if (!isNumber(entry->d_name)) continue;
        struct stat st {};
        // stat follows the descriptor's link to the file it has open.
        if (::stat((fdFolder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
            st.st_rdev == device)
            return true;
    }
    return false;
}

} // namespace

std::string SerialDevice::stableName(const std::string& path, const std::string& byIdFolder) {
    const std::string device = resolved(path);
    if (device.empty()) return path;
    if (path.rfind(byIdFolder + "/", 0) == 0) return path;
    Folder folder(::opendir(byIdFolder.c_str()), ::closedir);
    if (!folder) return path;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string link = byIdFolder + "/" + name;
        if (resolved(link) == device) return link;
    }
    return path;
}

std::vector<SerialDevice::Holder> SerialDevice::holders(dev_t device, const std::string& procRoot) {
    std::vector<Holder> found;
    Folder processes(::opendir(procRoot.c_str()), ::closedir);
    if (!processes) return found;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(processes.get())) {
        if (!isNumber(entry->d_name)) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(entry->d_name));
        if (pid == self) continue;
        const std::string folder = procRoot + "/" + entry->d_name;
        if (!holdsDevice(folder + "/fd", device)) continue;
        Holder holder{pid, {}};
        std::ifstream comm(folder + "/comm");
        std::getline(comm, holder.name);
        found.push_back(std::move(holder));
    }
    return found;
}

std::string SerialDevice::describeHolders(const std::vector<Holder>& holders) {
    std::string text;
    for (const auto& h : holders) {
        text += text.empty() ? "in use by " : ", ";
        text += (h.name.empty() ? std::string("a process") : h.name) + " (process " +
                std::to_string(h.pid) + ")";
    }
    return text;
}
