#pragma once
// The alarms' log: one line per alarm, "<UTC date and time>  <text>", in
// $XDG_STATE_HOME/fixwatch/events.log (~/.local/state/... when the variable is
// unset or not absolute). When a line would take the file past its limit the
// file becomes events.log.1 (the older one is dropped) and a new one begins:
// two files are kept. A log that cannot be written loses its line and
// nothing else happens: an alarm still goes out its other ways.
#include <cstdint>
#include <string>

class EventLog {
  public:
    static constexpr std::uintmax_t kLimitBytes = 1024 * 1024;

    explicit EventLog(std::string path, std::uintmax_t limitBytes = kLimitBytes);
    const std::string& path() const { return path_; }

    // Appends "<stamp>  <text>\n"; false when it could not be written.
    bool append(const std::string& stamp, const std::string& text);

    // The log's place from these values of XDG_STATE_HOME and HOME (either
    // may be null).
    static std::string defaultPath(const char* stateHome, const char* home);

  private:
    std::string path_;
    std::uintmax_t limit_;
};
