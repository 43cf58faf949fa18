// A COM port on Windows: opened by its device path with CreateFileW, for
// overlapped I/O (the reader waits on a read and on its stop event together,
// see win32/LinkChannel.cpp), and handed on as a C runtime descriptor so that
// the shared link code keeps its one kind of handle.
#include "SerialDevice.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>

namespace fixscope {

int OpenSerialDevice(const std::string& path) {
    const std::wstring wide = win32::Widen(path.c_str());
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    // No sharing: Windows refuses a second open of a COM port anyway, and
    // says so with ERROR_ACCESS_DENIED.
    const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        switch (::GetLastError()) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            errno = EBUSY;
            break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            errno = ENOENT;
            break;
        default:
            errno = EIO;
            break;
        }
        return -1;
    }
    // Only a communications device is a receiver: a file or a pipe given as
    // the port is closed before anything is sent or set.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (::GetFileType(h) != FILE_TYPE_CHAR || !::GetCommState(h, &dcb)) {
        ::CloseHandle(h);
        errno = ENOTTY;
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

bool SerialDeviceExists(const std::string& path) {
    // A COM port that is there answers QueryDosDevice under its bare name.
    std::string name = path;
    if (name.rfind("\\\\.\\", 0) == 0) name.erase(0, 4);
    wchar_t target[512];
    return ::QueryDosDeviceW(win32::Widen(name.c_str()).c_str(), target, 512) != 0;
}

} // namespace fixscope
