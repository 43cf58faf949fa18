#pragma once
// Recording of the received stream: "<folder of the executable>/<name>_log.txt",
// UTF-16LE with a byte-order mark, every delivered line exactly as delivered.
#include "WindowEffects.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace fixscope {

class CRecorder {
public:
    // An empty folder means the folder of the running executable.
    explicit CRecorder(std::string executableFolder = {});
    ~CRecorder(); // flushes and closes the file
    CRecorder(const CRecorder&) = delete;
    CRecorder& operator=(const CRecorder&) = delete;

    // Message 2735. Reads "Mod:" (1021) into signalOffset and the name (1020),
    // creates the file and disables both fields. On failure the Log File box
    // is unchecked, the fields stay enabled and the log view says why.
    void StartRecording(WindowEffects& window);
    // Message 2736: everything written so far is in the file when this returns.
    void StopRecording(WindowEffects& window);
    // The n units of a delivered line, when recording.
    void WriteLine(const char16_t* line, std::size_t n);

    bool RecordFileValid() const { return recordFile_ != nullptr; }
    bool Recording() const { return recording_ != 0; }
    std::int32_t SignalOffset() const { return signalOffset_; }
    void SetSignalOffset(std::int32_t offset) { signalOffset_ = offset; }
    const std::string& RecordPath() const { return recordPath_; }

private:
    std::string executableFolder_;
    std::FILE* recordFile_ = nullptr;
    std::int32_t recording_ = 0;
    std::int32_t signalOffset_ = 0;
    std::string recordPath_;
};

} // namespace fixscope
