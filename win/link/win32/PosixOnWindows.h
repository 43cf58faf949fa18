#pragma once
// The few POSIX calls that fixscope's shared link code (the decoder, replay,
// recorder and track export) makes on plain files, on top of the Windows C
// runtime. The Windows build includes this header before every source file
// (-include), so the shared files compile unchanged; the POSIX-only pieces
// (serial devices, sockets, folders) have Win32 files of their own beside it.
//
// Paths are UTF-8 throughout fixscope; every path handed to Windows here is
// converted to UTF-16 and opened with the wide calls, so a capture named in
// any script opens. Descriptors are opened in binary mode: a capture's CR LF
// stays CR LF.
#ifndef _WIN32
#error "PosixOnWindows.h is for the Windows build only"
#endif

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// O_CLOEXEC's Windows counterpart is a handle that child processes do not
// inherit; O_BINARY rides along with it, since every file the link opens is
// opened with it.
#ifndef O_CLOEXEC
#define O_CLOEXEC (_O_NOINHERIT | _O_BINARY)
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef F_DUPFD_CLOEXEC
#define F_DUPFD_CLOEXEC 1030
#endif
#ifndef EAI_SYSTEM
#define EAI_SYSTEM (-11)
#endif

namespace fixscope::win32 {

// UTF-8 to UTF-16 (and back), the forms Windows and fixscope keep paths in.
// An invalid UTF-8 sequence gives an empty result.
inline std::wstring Widen(const char* text) {
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), n);
    wide.resize(static_cast<std::size_t>(n - 1));
    return wide;
}

inline std::string Narrow(const wchar_t* text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string narrow(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), n, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(n - 1));
    return narrow;
}

} // namespace fixscope::win32

// open() of a UTF-8 path, always binary. The shared code's ::open calls are
// sent here by name (the runtime's own open() is narrow and variadic).
inline int fix_open(const char* path, int flags, int mode = _S_IREAD | _S_IWRITE) {
    const std::wstring wide = fixscope::win32::Widen(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    return ::_wopen(wide.c_str(), flags | _O_BINARY, mode);
}

// fcntl(fd, F_DUPFD_CLOEXEC, 0) alone. A file on disk gets a handle of its
// own (ReOpenFile), with its own position, as a POSIX duplicate's pread()
// needs none; anything else (a pipe) is duplicated.
inline int fcntl(int fd, int command, int) {
    if (command != F_DUPFD_CLOEXEC) {
        errno = EINVAL;
        return -1;
    }
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (h != INVALID_HANDLE_VALUE && ::GetFileType(h) == FILE_TYPE_DISK) {
        const HANDLE own = ::ReOpenFile(h, GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
        if (own != INVALID_HANDLE_VALUE) {
            const int copy = ::_open_osfhandle(reinterpret_cast<intptr_t>(own), _O_RDONLY);
            if (copy >= 0) {
                ::_setmode(copy, _O_BINARY);
                return copy;
            }
            ::CloseHandle(own);
        }
    }
    const int copy = ::_dup(fd);
    if (copy >= 0) ::_setmode(copy, _O_BINARY);
    return copy;
}

// Reads at `offset` without regard to (and without need of) the position of
// other handles of the same file.
inline ssize_t pread(int fd, void* buffer, std::size_t n, off_t offset) {
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    OVERLAPPED at{};
    const auto where = static_cast<std::uint64_t>(offset);
    at.Offset = static_cast<DWORD>(where);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    DWORD got = 0;
    if (!::ReadFile(h, buffer, static_cast<DWORD>(n), &got, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
        errno = EIO;
        return -1;
    }
    return static_cast<ssize_t>(got);
}

inline std::time_t timegm(std::tm* t) {
    return ::_mkgmtime(t);
}

inline std::tm* gmtime_r(const std::time_t* t, std::tm* out) {
    return ::gmtime_s(out, t) == 0 ? out : nullptr;
}

inline std::tm* localtime_r(const std::time_t* t, std::tm* out) {
    return ::localtime_s(out, t) == 0 ? out : nullptr;
}

// Windows keeps no POSIX permission bits beyond read-only.
inline int fchmod(int, int) {
    return 0;
}

inline int fsync(int fd) {
    return ::_commit(fd);
}

// rename() that replaces an existing target, as POSIX's does.
inline int fix_rename(const char* from, const char* to) {
    if (::MoveFileExW(fixscope::win32::Widen(from).c_str(), fixscope::win32::Widen(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    errno = ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return -1;
}

// mkstemp() of a UTF-8 template: the six X become letters and digits until a
// file that did not exist is made (binary, read and write).
inline int fix_mkstemp(char* name) {
    const std::size_t length = std::char_traits<char>::length(name);
    if (length < 6) {
        errno = EINVAL;
        return -1;
    }
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned long long seed = ::GetTickCount64() ^ (::GetCurrentProcessId() * 2654435761ULL);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = length - 6; i < length; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            name[i] = kLetters[(seed >> 33) % (sizeof kLetters - 1)];
        }
        const int fd = fix_open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

inline int fix_unlink(const char* path) {
    return ::_wunlink(fixscope::win32::Widen(path).c_str());
}

// A stream over a descriptor is binary, as on POSIX: "w" writes LF, not CR LF.
inline std::FILE* fix_fdopen(int fd, const char* mode) {
    std::string binary = mode;
    if (binary.find('b') == std::string::npos) binary += 'b';
    return ::_fdopen(fd, binary.c_str());
}

#define rename fix_rename
#define open fix_open
#define mkstemp fix_mkstemp
#define unlink fix_unlink
#define fdopen fix_fdopen
