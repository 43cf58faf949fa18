#include "RecordingFolder.h"

#include "ExecutableFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fixscope {

namespace {

constexpr char kDataSubfolder[] = "fixscope";
constexpr mode_t kDataFolderMode = 0700;

bool Usable(const char* value) {
    return value != nullptr && value[0] == '/';
}

// mkdir -p: every missing folder along the absolute `path`.
int CreateFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), kDataFolderMode) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

} // namespace

std::string ProgramFolder() {
    const char* handed = std::getenv(kProgramFolderVariable);
    if (Usable(handed)) return handed;
    return ExecutableFolder();
}

std::string PickRecordingFolder(const std::string& programFolder, int programFolderError,
                                const char* xdgDataHome, const char* home) {
    const bool denied =
        programFolderError == EACCES || programFolderError == EPERM || programFolderError == EROFS;
    if (!denied) return programFolder;
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    std::string base;
    if (Usable(xdgDataHome))
        base = xdgDataHome;
    else if (Usable(home))
        base = std::string(home) + "/.local/share";
    else
        return {};
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + '/' + kDataSubfolder;
}

std::string RecordingFolder(const std::string& programFolder, std::string& reason) {
    if (programFolder.empty()) {
        reason = "the program's folder is unknown";
        return {};
    }
    const int error = ::access(programFolder.c_str(), W_OK) == 0 ? 0 : errno;
    std::string folder = PickRecordingFolder(programFolder, error, std::getenv("XDG_DATA_HOME"),
                                             std::getenv("HOME"));
    if (folder.empty()) {
        reason = programFolder + ": " + std::strerror(error) + ", and no home folder is set";
        return {};
    }
    if (folder != programFolder) {
        if (const int e = CreateFolders(folder); e != 0) {
            reason = folder + ": " + std::strerror(e);
            return {};
        }
    }
    return folder;
}

} // namespace fixscope
