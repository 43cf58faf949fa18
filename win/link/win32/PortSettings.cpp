// A COM port's settings on Windows: the rate and framing in its DCB (any
// rate the driver takes; there is no fixed table as with termios), and time-
// outs that make a read return as soon as a byte is there, or after 100 ms.
#include "PortSettings.h"

#include <io.h>

namespace fixscope {

namespace {

HANDLE PortHandle(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

} // namespace

void ConfigurePort(int fd, std::uint32_t baud) {
    const HANDLE h = PortHandle(fd);
    if (h == INVALID_HANDLE_VALUE) return;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (::GetCommState(h, &dcb)) {
        dcb.BaudRate = baud;
        dcb.fBinary = TRUE;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fParity = FALSE;
        // No hardware or software flow control; DTR and RTS dropped.
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fDtrControl = DTR_CONTROL_DISABLE;
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
        dcb.fNull = FALSE;
        dcb.fAbortOnError = FALSE;
        ::SetCommState(h, &dcb);
    }
    // ReadIntervalTimeout and ReadTotalTimeoutMultiplier at MAXDWORD with a
    // constant: a read returns at once with what waits, or waits up to the
    // constant for the first byte. Writes give up after 100 ms.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = 100;
    timeouts.WriteTotalTimeoutConstant = 100;
    ::SetCommTimeouts(h, &timeouts);
    ::PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
}

bool SetArbitraryBaudRate(int fd, std::uint32_t baud) {
    const HANDLE h = PortHandle(fd);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (h == INVALID_HANDLE_VALUE || !::GetCommState(h, &dcb)) return false;
    dcb.BaudRate = baud;
    return ::SetCommState(h, &dcb) != 0;
}

std::uint32_t ReadBaudRate(int fd) {
    const HANDLE h = PortHandle(fd);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (h == INVALID_HANDLE_VALUE || !::GetCommState(h, &dcb)) return 0;
    return dcb.BaudRate;
}

} // namespace fixscope
