// fixscope, the receiver console.
//   fixscope --decode FILE     no window: decodes FILE and prints the state
//   fixscope [OPTIONS]         the window (see WindowMain.cpp)
//
// The headless decode runs in this small program, which loads no window
// libraries, so it starts as quickly as any command-line decoder. For
// everything else this process becomes the window program with exec, keeping
// its process id and arguments.
#include "ExecutableFolder.h"
#include "HeadlessDecode.h"
#include "RecordingFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Beside this program in a build tree; under libexec once installed.
const char* const kWindowProgramPlaces[] = {"/fixscope-window", "/../libexec/fixscope/fixscope-window"};

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--decode") == 0) {
            if (argc != 3 || i != 1) {
                std::fprintf(stderr, "usage: fixscope --decode FILE\n");
                return 2;
            }
            return fixscope::RunHeadlessDecode(argv[2], stdout, stderr);
        }
    }

    const std::string folder = fixscope::ExecutableFolder();
    // The window program lives under libexec once installed; recordings
    // belong beside the command the user ran, so it is told where that is.
    if (!folder.empty()) ::setenv(fixscope::kProgramFolderVariable, folder.c_str(), 1);
    int error = ENOENT;
    for (const char* place : kWindowProgramPlaces) {
        const std::string path = folder + place;
        if (folder.empty() || ::access(path.c_str(), X_OK) != 0) continue;
        ::execv(path.c_str(), argv);
        error = errno;
    }
    std::fprintf(stderr, "fixscope: cannot start the window program (fixscope-window beside %s): %s\n",
                 folder.empty() ? "this program" : folder.c_str(), std::strerror(error));
    return 1;
}
