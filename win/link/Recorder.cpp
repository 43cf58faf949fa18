#include "Recorder.h"

#include "ExecutableFolder.h"
#include "FixedText.h"
#include "SentenceFields.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace fixscope {

namespace {
constexpr std::size_t kNameUnits = 254;
constexpr std::size_t kOffsetUnits = 63;
constexpr char kSuffix[] = "_log.txt";
constexpr unsigned char kByteOrderMark[] = {0xFF, 0xFE};
// Longest path the file system accepts, without its NUL.
constexpr std::size_t kMaxPathBytes = PATH_MAX - 1;
} // namespace

CRecorder::CRecorder(std::string executableFolder) : executableFolder_(std::move(executableFolder)) {}

CRecorder::~CRecorder() {
    if (recordFile_ != nullptr) std::fclose(recordFile_);
}

void CRecorder::StartRecording(WindowEffects& window) {
    // A second start while recording: the open file is finished first, so
    // nothing written to it is lost and no handle leaks.
    if (recordFile_ != nullptr) StopRecording(window);

    const std::string folder = executableFolder_.empty() ? ExecutableFolder() : executableFolder_;
    if (folder.empty()) {
        window.SetCheckBox(kLogFileBox, false);
        window.AppendLog(u"Recording not started: the program's folder is unknown\r\n");
        return;
    }
    const std::u16string offset = window.GetFieldText(kOffsetField, kOffsetUnits);
    signalOffset_ = FieldNumber(offset.c_str());

    const std::string name = ToUtf8(window.GetFieldText(kRecordNameField, kNameUnits));
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += name;
    path += kSuffix;

    std::string reason;
    if (path.size() > kMaxPathBytes) {
        reason = "path too long";
    } else {
        recordFile_ = std::fopen(path.c_str(), "wb");
        if (recordFile_ == nullptr) reason = std::strerror(errno);
        else if (std::fwrite(kByteOrderMark, 1, sizeof kByteOrderMark, recordFile_) != sizeof kByteOrderMark)
            reason = std::strerror(errno);
    }
    if (!reason.empty()) {
        // Leaving the box checked would tell the user lines are being recorded
        // while nothing is written.
        if (recordFile_ != nullptr) std::fclose(recordFile_);
        recordFile_ = nullptr;
        recording_ = 0;
        window.SetCheckBox(kLogFileBox, false);
        window.EnableControl(kRecordNameField, true);
        window.EnableControl(kOffsetField, true);
        window.AppendLog(u"Recording not started: " + FromUtf8(path) + u": " + FromUtf8(reason) + u"\r\n");
        return;
    }
    recordPath_ = path;
    recording_ = 1;
    window.EnableControl(kRecordNameField, false);
    window.EnableControl(kOffsetField, false);
}

void CRecorder::StopRecording(WindowEffects& window) {
    if (recordFile_ == nullptr) return;
    recording_ = 0;
    std::fclose(recordFile_); // flushes: every line written so far is in the file
    recordFile_ = nullptr;
    window.EnableControl(kRecordNameField, true);
    window.EnableControl(kOffsetField, true);
}

void CRecorder::WriteLine(const char16_t* line, std::size_t n) {
    if (recording_ == 0 || recordFile_ == nullptr) return;
    unsigned char bytes[2 * 512];
    while (n > 0) {
        const std::size_t chunk = std::min<std::size_t>(n, sizeof bytes / 2);
        for (std::size_t i = 0; i < chunk; ++i) {
            bytes[2 * i] = static_cast<unsigned char>(line[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<unsigned char>(line[i] >> 8);
        }
        std::fwrite(bytes, 1, 2 * chunk, recordFile_); // write errors are ignored, as before
        line += chunk;
        n -= chunk;
    }
}

} // namespace fixscope
