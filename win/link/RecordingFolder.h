#pragma once
// Where fixscope writes its recordings: the folder of the program when the
// user may write there (a build tree, a portable copy), otherwise the user's
// data folder, $XDG_DATA_HOME/fixscope (~/.local/share/fixscope). An installed
// program lives in a folder that only root may write.
#include <string>

namespace fixscope {

// The environment variable in which the `fixscope` command hands its own
// folder to the window program it starts: the window program itself lives
// under libexec, which is not where a user looks for recordings.
inline constexpr char kProgramFolderVariable[] = "FIXSCOPE_PROGRAM_FOLDER";

// The folder of the program as the user started it: the launcher's folder
// when the launcher said so, otherwise the folder of this executable; empty
// when neither is known.
std::string ProgramFolder();

// The choice alone. `programFolderError` is 0 when the program's folder may
// be written, else the errno of that check. Only a folder that exists but may
// not be written (EACCES, EPERM, EROFS) sends the recording to the data
// folder; any other error keeps the program's folder, so that creating the
// file fails and says why. `xdgDataHome` and `home` are the environment's
// values (null when unset). Empty when no data folder can be named.
std::string PickRecordingFolder(const std::string& programFolder, int programFolderError,
                                const char* xdgDataHome, const char* home);

// The folder for a recording next to `programFolder`, with the data folder
// created when it is needed (mode 0700, as for the user's own data). Empty,
// with `reason` set, when there is none.
std::string RecordingFolder(const std::string& programFolder, std::string& reason);

} // namespace fixscope
