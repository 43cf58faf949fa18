#include "PortSettings.h"

#include <sys/ioctl.h>
#include <termios.h>

namespace fixscope {

namespace {
speed_t SpeedConstant(std::uint32_t baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0; // no constant (14400): see SetArbitraryBaudRate
    }
}
} // namespace

void ConfigurePort(int fd, std::uint32_t baud) {
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio); // 8 data bits, no parity, raw bytes
        tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        // A read returns at once when a byte waits, otherwise after 100 ms.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 1;
        const speed_t speed = SpeedConstant(baud);
        if (speed != B0) {
            ::cfsetispeed(&tio, speed);
            ::cfsetospeed(&tio, speed);
        }
        ::tcsetattr(fd, TCSANOW, &tio);
        if (speed == B0) SetArbitraryBaudRate(fd, baud);
    }
    // DTR and RTS inactive; a pty answers ENOTTY, which is ignored.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);
    ::tcflush(fd, TCOFLUSH);
    ::tcflush(fd, TCIFLUSH);
}

} // namespace fixscope
