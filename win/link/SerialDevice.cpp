#include "SerialDevice.h"

#include "DeviceHolders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixscope {

int OpenSerialDevice(const std::string& path) {
    // O_NONBLOCK also keeps a FIFO given as the port from blocking the open.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // Only a terminal is a receiver. A regular file, /dev/null or a FIFO would
    // take the cold-start line and the commands as writes into it; it is closed
    // before anything is sent or set, and the caller finds ENOTTY in errno.
    if (!::isatty(fd)) {
        ::close(fd);
        errno = ENOTTY;
        return -1;
    }
    // Another reader of the same line would take half of every sentence:
    // refuse, and let the caller say who holds it.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && !DeviceHolders(st.st_rdev).empty()) {
        ::close(fd);
        errno = EBUSY;
        return -1;
    }
    // Exclusive use while we hold it; refused (ignored) where not supported.
    ::ioctl(fd, TIOCEXCL);
    return fd;
}

bool SerialDeviceExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace fixscope
