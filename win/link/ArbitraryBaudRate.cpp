// Kept apart from PortSettings.cpp: the kernel's termios2 header and the C
// library's <termios.h> define the same names and cannot meet in one file.
#include "PortSettings.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace fixscope {

bool SetArbitraryBaudRate(int fd, std::uint32_t baud) {
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0) return false;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    tio.c_cflag &= ~(CBAUD << IBSHIFT);
    tio.c_cflag |= BOTHER << IBSHIFT;
    tio.c_ispeed = baud;
    tio.c_ospeed = baud;
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

std::uint32_t ReadBaudRate(int fd) {
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0) return 0;
    return tio.c_ospeed;
}

} // namespace fixscope
