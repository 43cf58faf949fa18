#include "OpenFailure.h"

#include "DeviceHolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixui {

std::string PermissionDenied(unsigned mode, const std::string& groupName,
                             const std::string& ownerName) {
    // Joining the group helps only when the group may read and write.
    if ((mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
        return "permission denied; the user must be in the group \"" + groupName +
               "\" that owns the device";
    char octal[8];
    std::snprintf(octal, sizeof octal, "%03o", mode & 0777u);
    const std::string owner = ownerName.empty() ? "" : " \"" + ownerName + "\"";
    return "permission denied; only its owner" + owner + " may use it (mode " + octal + ")";
}

std::string DescribeOpenFailure(const std::string& devicePath, int openError) {
    struct stat st {};
    if (::stat(devicePath.c_str(), &st) != 0)
        return devicePath + ": no such device (is the receiver plugged in?)";
    if (::access(devicePath.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
        std::string groupName = std::to_string(st.st_gid);
        if (const struct group* g = ::getgrgid(st.st_gid)) groupName = g->gr_name;
        std::string ownerName = std::to_string(st.st_uid);
        if (const struct passwd* p = ::getpwuid(st.st_uid)) ownerName = p->pw_name;
        return devicePath + ": " + PermissionDenied(st.st_mode, groupName, ownerName);
    }
    if (!S_ISCHR(st.st_mode) || openError == ENOTTY) return devicePath + ": not a serial device";
    const auto holders = fixscope::DeviceHolders(st.st_rdev);
    if (!holders.empty()) return devicePath + ": " + fixscope::DescribeHolders(holders);
    return devicePath + ": busy, held by another program";
}

std::string DescribeReplayFailure(const std::string& filePath) {
    struct stat st {};
    if (::stat(filePath.c_str(), &st) != 0) {
        if (errno == EACCES) return filePath + ": permission denied";
        return filePath + ": no such file";
    }
    if (S_ISDIR(st.st_mode)) return filePath + ": a folder, not a file";
    const int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES) return filePath + ": permission denied";
        return filePath + ": cannot be read (" + std::strerror(error) + ")";
    }
    ::close(fd);
    return filePath + ": cannot be read";
}

} // namespace fixui
