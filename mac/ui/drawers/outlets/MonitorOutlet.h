#pragma once

#include <QString>

// What the GPS controller may ask of the raw-sentence monitor, on the
// user-interface thread.
class MonitorOutlet {
  public:
    virtual ~MonitorOutlet() = default;

    // Appends text at the end of the log, green when recognised (a decoded
    // sentence), yellow otherwise. The caller sends each line's "\n" as a separate
    // call with the same flag. Empty text, or any text while the monitor is
    // stopped, is dropped.
    virtual void append(const QString& text, bool recognised) = 0;
};
