#pragma once
// A wake-up for the waits of Serial objects, sent from another thread.
//
// The reader thread alone reads, closes and destroys its Serial; the thread that
// stops it must never close the descriptor under a read, where the descriptor
// number could be reused before the reader reads it. Instead it signals this
// object: every wait of a Serial that uses it ends at once, now and from then
// on, and the reader finds its way out and closes the link itself.
class SerialWake {
  public:
    SerialWake();
    ~SerialWake();
    SerialWake(const SerialWake&) = delete;
    SerialWake& operator=(const SerialWake&) = delete;

    // Ends every wait, for good. Safe on any thread, any number of times.
    void signal();
    bool signalled() const;
    // A descriptor that polls readable once signalled, or -1 when none could
    // be made (then waits cannot be cut short and run their full time).
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};
