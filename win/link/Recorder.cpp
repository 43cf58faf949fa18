#include "Recorder.h"

#include "FixedText.h"
#include "LineFramer.h"
#include "RecordingFolder.h"
#include "SentenceFields.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace fixscope {

namespace {
constexpr std::size_t kNameUnits = 254;
constexpr std::size_t kOffsetUnits = 63;
constexpr char kSuffix[] = "_log.txt";
constexpr unsigned char kByteOrderMark[] = {0xFF, 0xFE};
// Longest path the file system accepts, without its NUL.
constexpr std::size_t kMaxPathBytes = PATH_MAX - 1;
// Others may read the recording, as they may read what the program shows.
constexpr mode_t kRecordingMode = 0644;

// Every byte, or the errno of the write that failed (EIO for a write that
// stops making progress).
int WriteAll(int fd, const unsigned char* bytes, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, bytes, n);
        if (w > 0) {
            bytes += w;
            n -= static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            return w < 0 ? errno : EIO;
        }
    }
    return 0;
}
} // namespace

CRecorder::CRecorder(std::string executableFolder)
    : executableFolder_(std::move(executableFolder)) {}

CRecorder::~CRecorder() {
    if (recordFile_ >= 0) ::close(recordFile_);
}

void CRecorder::StartRecording(WindowEffects& window) {
    // A second start while recording: the open file is finished first, so
    // nothing written to it is lost and no handle leaks.
    if (recordFile_ >= 0) StopRecording(window);

    std::string reason;
    const std::string folder =
        RecordingFolder(executableFolder_.empty() ? ProgramFolder() : executableFolder_, reason);
    if (folder.empty()) {
        window.SetCheckBox(IDC_LOG_FILE, false);
        window.AppendLog(u"Recording not started: " + FromUtf8(reason) + u"\r\n");
        return;
    }
    const std::u16string offset = window.GetFieldText(IDC_SIGNAL_OFFSET, kOffsetUnits);
    signalOffset_ = FieldNumber(offset.c_str());

    const std::string name = ToUtf8(window.GetFieldText(IDC_RECORD_NAME, kNameUnits));
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += name;
    path += kSuffix;

    if (path.size() > kMaxPathBytes) {
        reason = "path too long";
    } else {
        recordFile_ =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kRecordingMode);
        int error =
            recordFile_ < 0 ? errno : WriteAll(recordFile_, kByteOrderMark, sizeof kByteOrderMark);
        if (error != 0) reason = std::strerror(error);
    }
    if (!reason.empty()) {
        // Leaving the box checked would tell the user lines are being recorded
        // while nothing is written.
        if (recordFile_ >= 0) ::close(recordFile_);
        recordFile_ = -1;
        recording_ = 0;
        window.SetCheckBox(IDC_LOG_FILE, false);
        window.EnableControl(IDC_RECORD_NAME, true);
        window.EnableControl(IDC_SIGNAL_OFFSET, true);
        window.AppendLog(u"Recording not started: " + FromUtf8(path) + u": " + FromUtf8(reason) +
                         u"\r\n");
        return;
    }
    recordPath_ = path;
    recording_ = 1;
    window.EnableControl(IDC_RECORD_NAME, false);
    window.EnableControl(IDC_SIGNAL_OFFSET, false);
    window.AppendLog(u"Recording to " + FromUtf8(path) + u"\r\n");
}

void CRecorder::StopRecording(WindowEffects& window) {
    if (recordFile_ < 0) return;
    recording_ = 0;
    ::close(recordFile_); // every line is already written
    recordFile_ = -1;
    window.EnableControl(IDC_RECORD_NAME, true);
    window.EnableControl(IDC_SIGNAL_OFFSET, true);
}

void CRecorder::WriteLine(WindowEffects& window, const char16_t* line, std::size_t n) {
    if (recording_ == 0 || recordFile_ < 0) return;
    // A delivered line (shorter than kLineUnits) fits one buffer: one write per line.
    unsigned char bytes[2 * kLineUnits];
    int error = 0;
    while (n > 0 && error == 0) {
        const std::size_t chunk = std::min<std::size_t>(n, sizeof bytes / 2);
        for (std::size_t i = 0; i < chunk; ++i) {
            bytes[2 * i] = static_cast<unsigned char>(line[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<unsigned char>(line[i] >> 8);
        }
        error = WriteAll(recordFile_, bytes, 2 * chunk);
        line += chunk;
        n -= chunk;
    }
    if (error == 0) return;
    // A full disk or a vanished medium: keep the box from claiming a
    // recording that no longer happens.
    recording_ = 0;
    ::close(recordFile_);
    recordFile_ = -1;
    window.SetCheckBox(IDC_LOG_FILE, false);
    window.EnableControl(IDC_RECORD_NAME, true);
    window.EnableControl(IDC_SIGNAL_OFFSET, true);
    window.AppendLog(u"Recording stopped: " + FromUtf8(recordPath_) + u": " +
                     FromUtf8(std::strerror(error)) + u"\r\n");
}

} // namespace fixscope
