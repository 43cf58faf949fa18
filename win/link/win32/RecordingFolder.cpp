// Where recordings go on Windows: the program's folder when it may be
// written (a portable copy, the unpacked zip), otherwise
// %LOCALAPPDATA%\fixscope (a copy under Program Files).
#include "RecordingFolder.h"

#include "ExecutableFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fixscope {

namespace {

constexpr wchar_t kDataSubfolder[] = L"fixscope";

// Whether a file can be made in `folder`: a trial file, made and removed.
// (The folder's access bits say little on Windows: rights come from its ACL.)
int FolderWriteError(const std::wstring& folder) {
    const std::wstring trial = folder + L"\\.fixscope-write-check";
    const HANDLE h = ::CreateFileW(trial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        return 0;
    }
    switch (::GetLastError()) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return ENOENT;
    default:
        return EIO;
    }
}

} // namespace

std::string ProgramFolder() {
    const wchar_t* handed = ::_wgetenv(win32::Widen(kProgramFolderVariable).c_str());
    if (handed != nullptr && handed[0] != 0) return win32::Narrow(handed);
    return ExecutableFolder();
}

// The Windows build reads the data folder from %LOCALAPPDATA%, handed in as
// `xdgDataHome`; `home` is not used.
std::string PickRecordingFolder(const std::string& programFolder, int programFolderError,
                                const char* xdgDataHome, const char*) {
    const bool denied =
        programFolderError == EACCES || programFolderError == EPERM || programFolderError == EROFS;
    if (!denied) return programFolder;
    if (xdgDataHome == nullptr || xdgDataHome[0] == 0) return {};
    std::string base = xdgDataHome;
    while (!base.empty() && (base.back() == '\\' || base.back() == '/'))
        base.pop_back();
    return base + '\\' + win32::Narrow(kDataSubfolder);
}

std::string RecordingFolder(const std::string& programFolder, std::string& reason) {
    if (programFolder.empty()) {
        reason = "the program's folder is unknown";
        return {};
    }
    const int error = FolderWriteError(win32::Widen(programFolder.c_str()));
    const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
    const std::string localText = local != nullptr ? win32::Narrow(local) : std::string();
    std::string folder = PickRecordingFolder(programFolder, error, localText.c_str(), nullptr);
    if (folder.empty()) {
        reason = programFolder + ": " + std::strerror(error) + ", and LOCALAPPDATA is not set";
        return {};
    }
    if (folder != programFolder &&
        !::CreateDirectoryW(win32::Widen(folder.c_str()).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        reason = folder + ": cannot create the folder";
        return {};
    }
    return folder;
}

} // namespace fixscope
