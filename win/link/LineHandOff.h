#pragma once
// The hand-over of one received line from the reader thread to the
// user-interface thread (message 2726).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fixscope {

// A replay that starts again (a seek) hands the window a line that begins
// with NUL, which no framed line can: NUL, then the line of the file the
// replay goes on from (0: its start; else a checkpoint's, see
// ReplayGate::CheckpointAt) as its high and low 16 bits.
inline std::u16string ReplayRestartLine(std::size_t line) {
    const auto l = static_cast<std::uint32_t>(line);
    return {u'\0', static_cast<char16_t>(l >> 16), static_cast<char16_t>(l & 0xFFFF)};
}
// The line a restart line names; the line handed over must begin with NUL.
inline std::size_t ReplayRestartFrom(const char16_t* line) {
    return (static_cast<std::size_t>(line[1]) << 16) | line[2];
}

class LineHandOff {
  public:
    virtual ~LineHandOff() = default;

    // Called on the reader thread. Must not return before the line was handled
    // (the window blocks on a queued call into its event loop that runs
    // CLinkSession::DecodeLine). `line` is NUL-terminated, at most 511 units,
    // ends in the line feed, belongs to the reader and is valid only during the
    // call. Returns DecodeLine's result, which the reader ignores.
    // While the window is being destroyed it must return at once instead of
    // waiting for an event loop that no longer runs, so that readers can be joined.
    virtual int HandOverLine(const char16_t* line) = 0;

    // Called on the reader thread with the lines that one read of the device
    // completed, oldest first, each as HandOverLine takes it. Must not return
    // before they were handled, in their order. As with single lines, the
    // first may still be handled after the link was closed, but no other
    // follows it then: each later line is handled only while `linkOpen()`.
    // A window that waits on its event loop answers them in one call instead
    // of one per line; this one hands them over one by one.
    virtual void HandOverLines(const std::vector<std::u16string>& lines,
                               const std::function<bool()>& linkOpen) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0 && !linkOpen()) return;
            HandOverLine(lines[i].c_str());
        }
    }

    // Called on the reader thread, once, when a replay reaches the end of its
    // file (or can no longer be read). Nothing more arrives until CloseLink.
    virtual void ReplayEnded() {}
    // Called on the reader thread just before ReplayEnded when the replay
    // ended because its input could not be read (not at its end): `error` is
    // the errno of the failed read, for a message that says why.
    virtual void ReplayReadFailed(int error) { (void)error; }

    // Called on the reader thread, without waiting for the window: the serial
    // device `port` went away (hang-up, I/O error, node removed); the link
    // stays open and waits for the receiver to come back.
    virtual void LinkLost(const std::string& port) { (void)port; }
    // Called on the reader thread, without waiting for the window: no good
    // sentence came at the chosen rate, and the rate `baud` (now set) gives
    // them (see BaudHunt).
    virtual void RateFound(std::uint32_t baud) { (void)baud; }
    // Called on the reader thread: the receiver is back and reopened at the
    // same rate (without a cold start); its lines follow.
    virtual void LinkRestored(const std::string& port) { (void)port; }
};

} // namespace fixscope
