#pragma once
// One opened link: its descriptor and the run flag of the reader that reads
// it. The descriptor is read only under readMutex_ after checking readerRun,
// and Stop() clears the flag and closes the descriptor under the same mutex,
// so a reader never reads a descriptor that was closed (and whose number may
// already belong to the next link).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace fixscope {

class ReplayGate;

class LinkChannel {
  public:
    // `fd` is owned from now on. A regular file (a replay) is read through a
    // buffer; a device byte by byte with a wait of at most 100 ms. A replay
    // file that begins with the UTF-16LE byte-order mark is one of fixscope's
    // recordings: it yields the bytes that were recorded, one per unit.
    // A replay with a `gate` hands out each line only when the gate lets it
    // (the player's pace, pause and seeks).
    LinkChannel(int fd, bool replay, std::shared_ptr<ReplayGate> gate = nullptr);
    ~LinkChannel();
    LinkChannel(const LinkChannel&) = delete;
    LinkChannel& operator=(const LinkChannel&) = delete;

    enum class ReadResult {
        Byte,      // one byte read
        Timeout,   // nothing within 100 ms inside a line: a gap in the stream
        Failed,    // an error, a hang-up, or nothing sooner than the time-out: a
                   // device that did this has gone away (or was never there)
        EndOfFile, // a replay file is exhausted
        Stopped,   // the link was closed
        Restart,   // a replay starts again from its first line or from a
                   // checkpoint's (a seek): the line being framed is dropped
    };
    // How long a device read waits for its byte. Inside a line a gap of
    // 100 ms ends the attempt (the partial line is dropped); between lines
    // nothing is lost by waiting, so the reader sleeps until a byte, a
    // failure or Stop() comes, instead of waking ten times a second.
    enum class Wait { Gap, Idle };
    ReadResult ReadByte(std::uint8_t& byte, Wait wait = Wait::Gap);
    // Bytes of the last device read (or of a replay's buffer) not yet handed
    // out: the next ReadByte answers without waiting. Reader thread only.
    // A replay's next line that must wait for its turn is no read-ahead: the
    // lines before it are handed over first.
    bool HasReadAhead() const;
    // The errno of the last read that failed with an error (EIO, ...); 0 when
    // none did. An end of input (end of file, a pipe's writer gone) is no
    // error. Reader thread only.
    int ReadError() const { return readError_; }

    // Writes all bytes, waiting at most 100 ms for room; false when not all went.
    bool Write(const char* bytes, std::size_t n);

    // A serial device set to another rate (8N1, as opened); bytes read ahead
    // at the old rate are dropped. Reader thread only.
    void SetRate(std::uint32_t baud);
    // Clears readerRun, wakes a read that waits and closes the descriptor.
    // Never waits for a line being handed over.
    void Stop();
    bool Running() const { return readerRun_.load() != 0; }
    bool IsReplay() const { return replay_; }
    // The line the last Restart starts again from: 0, or a checkpoint's line
    // (ReplayGate::CheckpointAt). Reader thread only.
    std::size_t RestartLine() const { return restartLine_; }

    // Between attempts after a failure: about 100 ms, or until Stop().
    void PauseAfterFailure();
    // Waits `wait`, or less when Stop() comes; false when the link was stopped.
    bool Pause(std::chrono::milliseconds wait);

    // The device went away: its descriptor is closed (so a USB adapter can go
    // and come back) while the reader keeps running to wait for its return.
    void Detach();
    // The device is back under `fd`, which is owned from now on. False (and
    // `fd` closed) when the link was stopped meanwhile.
    bool Attach(int fd);

    // How often the reader has woken up on this link: each device read or
    // pause that returned. Tests count these to see that waiting for a
    // receiver (or retrying one) does not spin. Safe on any thread.
    std::uint64_t WakeUps() const { return wakeUps_.load(); }

    std::atomic<bool> readerFinished{false};

  private:
    ReadResult ReadBuffered(std::uint8_t& byte);
    ReadResult ReadUnit(std::uint8_t& byte);
    ReadResult ReadFileByte(std::uint8_t& byte);
    ReadResult ReadDevice(std::uint8_t& byte, Wait wait);

    std::mutex readMutex_;
    std::mutex writeMutex_;
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
    int fd_;
    // An event descriptor Stop() rings, so that a read waiting without a
    // time-out ends at once. It stays rung: every later wait ends too.
    int stopBell_;
    // The Windows build's counterparts (win32/LinkChannel.cpp): the stop
    // event, and what kind of device the descriptor leads to.
    void* stopEvent_ = nullptr;
    int deviceKind_ = 0;
    bool replay_;
    bool buffered_ = false;
    bool recording_ = false; // a replay of a UTF-16LE recording
    std::shared_ptr<ReplayGate> gate_;
    std::uint64_t fileOffset_ = 0; // of the next byte of a replayed file
    std::uint64_t firstOffset_ = 0;
    std::size_t restartLine_ = 0;
    bool atLineStart_ = true;
    std::atomic<int> readerRun_{1};
    std::atomic<std::uint64_t> wakeUps_{0};
    // A replayed file's or a device's bytes read ahead of the reader.
    unsigned char buffer_[4096];
    std::size_t bufferPos_ = 0;
    std::size_t bufferEnd_ = 0;
    int readError_ = 0;
};

} // namespace fixscope
