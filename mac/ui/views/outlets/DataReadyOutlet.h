#pragma once

// What the GPS controller may ask of the data-ready lamp, on the user-interface
// thread.
class DataReadyOutlet {
  public:
    // The three lamp states.
    static constexpr int kNoData = 0; // red: nothing yet, link closed, or no position for too long
    static constexpr int kUndecoded = 1; // yellow: a "$" sentence the program does not decode
    static constexpr int kDecoded = 2;   // green: a decoded sentence

    virtual ~DataReadyOutlet() = default;

    // Called for every sentence; a repeated state costs nothing.
    virtual void drawDataReady(int state) = 0;
};
