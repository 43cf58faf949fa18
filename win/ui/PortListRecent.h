#pragma once
// The network ports a user typed and opened, offered again in the port list
// after the serial ports: at most kMaxRecentPorts, newest first, each once.
// Kept in a small file of fixscope's own, one port a line, written whole to a
// temporary file that is then renamed over the old one; a file that does not
// hold such a list (too long, a line that names no network receiver) is
// ignored, as if there were none.
#include <cstddef>
#include <string>
#include <vector>

namespace fixui {

inline constexpr std::size_t kMaxRecentPorts = 5;

// `recent` with `port` put first, an older copy of it dropped, cut to
// kMaxRecentPorts.
std::vector<std::string> RememberRecentPort(std::vector<std::string> recent,
                                            const std::string& port);

// Whether a port is one to remember: a gpsd://HOST[:PORT] or tcp://HOST:PORT
// port as typed (not "gpsd (localhost)", which the list offers by itself).
bool IsRecentPortCandidate(const std::string& port);

// $XDG_CONFIG_HOME/fixscope/recent-ports, with ~/.config when the variable
// is unset, empty or not an absolute path.
std::string RecentPortsPath();

// The list a file's text holds; empty for a damaged one.
std::vector<std::string> ParseRecentPorts(const std::string& text);
// The list in the file at `path`; empty when it is missing or damaged.
std::vector<std::string> LoadRecentPorts(const std::string& path);
// Writes the list to `path` (its folder made when missing) atomically; false
// when it could not be written, the old file then left as it was.
bool SaveRecentPorts(const std::string& path, const std::vector<std::string>& recent);

} // namespace fixui
