#include "OpenFailure.h"

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixui {

std::string DescribeOpenFailure(const std::string& devicePath) {
    struct stat st{};
    if (::stat(devicePath.c_str(), &st) != 0)
        return devicePath + ": no such device (is the receiver plugged in?)";
    if (::access(devicePath.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
        std::string groupName = std::to_string(st.st_gid);
        if (const struct group* g = ::getgrgid(st.st_gid)) groupName = g->gr_name;
        return devicePath + ": permission denied; the user must be in the group \"" + groupName +
               "\" that owns the device";
    }
    if (!S_ISCHR(st.st_mode)) return devicePath + ": not a serial device";
    return devicePath + ": busy, held by another program";
}

} // namespace fixui
