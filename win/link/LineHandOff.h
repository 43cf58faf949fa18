#pragma once
// The hand-over of one received line from the reader thread to the
// user-interface thread (message 2726).
namespace fixscope {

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

    // Called on the reader thread, once, when a replay reaches the end of its
    // file (or can no longer be read). Nothing more arrives until CloseLink.
    virtual void ReplayEnded() {}
};

} // namespace fixscope
