#pragma once
// Recording of the received stream: "<folder>/<name>_log.txt", UTF-16LE with a
// byte-order mark, every delivered line exactly as delivered. The folder is
// the program's own when the user may write there, else the user's data folder
// (RecordingFolder.h). Each line goes to the file with its own write, so a line
// is in the file (the kernel's) once DecodeLine returns, even if the program is
// killed right after.
#include "WindowEffects.h"

#include <cstdint>
#include <string>

namespace fixscope {

class CRecorder {
  public:
    // An empty folder means the folder of the program (ProgramFolder()).
    explicit CRecorder(std::string executableFolder = {});
    ~CRecorder(); // closes the file
    CRecorder(const CRecorder&) = delete;
    CRecorder& operator=(const CRecorder&) = delete;

    // Message 2735. Reads "Mod:" (1021) into signalOffset and the name (1020),
    // creates the file, says its full path in the log view and disables both
    // fields. On failure the Log File box is unchecked, the fields stay
    // enabled and the log view says why.
    void StartRecording(WindowEffects& window);
    // Message 2736: everything written so far is in the file when this returns.
    void StopRecording(WindowEffects& window);
    // The n units of a delivered line, when recording. A failed write (a full
    // disk) ends the recording as a failed start would: the box is unchecked,
    // the fields enabled, and the log view says why.
    void WriteLine(WindowEffects& window, const char16_t* line, std::size_t n);

    bool RecordFileValid() const { return recordFile_ >= 0; }
    bool Recording() const { return recording_ != 0; }
    std::int32_t SignalOffset() const { return signalOffset_; }
    void SetSignalOffset(std::int32_t offset) { signalOffset_ = offset; }
    const std::string& RecordPath() const { return recordPath_; }

  private:
    std::string executableFolder_;
    int recordFile_ = -1;
    std::int32_t recording_ = 0;
    std::int32_t signalOffset_ = 0;
    std::string recordPath_;
};

} // namespace fixscope
