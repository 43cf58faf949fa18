#include "DeviceHolders.h"

#include <cctype>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fixscope {

namespace {

using Folder = std::unique_ptr<DIR, int (*)(DIR*)>;

bool IsNumber(const char* text) {
    if (*text == 0) return false;
    for (; *text; ++text)
        if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    return true;
}

bool HoldsDevice(const std::string& fdFolder, dev_t device) {
    Folder fds(::opendir(fdFolder.c_str()), ::closedir);
    if (!fds) return false; // not ours to look at, or gone meanwhile
    while (const dirent* entry = ::readdir(fds.get())) {
        if (!IsNumber(entry->d_name)) continue;
        struct stat st {};
        // stat follows the descriptor's link to the file it has open.
        if (::stat((fdFolder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
            st.st_rdev == device)
            return true;
    }
    return false;
}

} // namespace

std::vector<DeviceHolder> DeviceHolders(dev_t device, const std::string& procRoot) {
    std::vector<DeviceHolder> holders;
    Folder processes(::opendir(procRoot.c_str()), ::closedir);
    if (!processes) return holders;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(processes.get())) {
        if (!IsNumber(entry->d_name)) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(entry->d_name));
        if (pid == self) continue;
        const std::string folder = procRoot + "/" + entry->d_name;
        if (!HoldsDevice(folder + "/fd", device)) continue;
        DeviceHolder holder{pid, {}};
        std::ifstream comm(folder + "/comm");
        std::getline(comm, holder.name);
        holders.push_back(std::move(holder));
    }
    return holders;
}

std::string DescribeHolders(const std::vector<DeviceHolder>& holders) {
    std::string text;
    for (const auto& h : holders) {
        text += text.empty() ? "in use by " : ", ";
        text += (h.name.empty() ? std::string("a process") : h.name) + " (process " +
                std::to_string(h.pid) + ")";
    }
    return text;
}

} // namespace fixscope
