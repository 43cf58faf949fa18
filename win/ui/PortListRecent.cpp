#include "PortListRecent.h"

#include "NetworkSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fixui {
namespace {

// A list of five ports is a few hundred bytes; a larger file is no such list.
constexpr std::streamoff kMaxFileBytes = 4096;

} // namespace

std::vector<std::string> RememberRecentPort(std::vector<std::string> recent,
                                            const std::string& port) {
    recent.erase(std::remove(recent.begin(), recent.end(), port), recent.end());
    recent.insert(recent.begin(), port);
    if (recent.size() > kMaxRecentPorts) recent.resize(kMaxRecentPorts);
    return recent;
}

bool IsRecentPortCandidate(const std::string& port) {
    return port != fixscope::kLocalGpsdEntry && fixscope::ParseNetworkSource(port).has_value();
}

std::string RecentPortsPath() {
    std::filesystem::path base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config && std::filesystem::path(config).is_absolute()) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home ? home : "") / ".config";
    }
    return (base / "fixscope" / "recent-ports").string();
}

std::vector<std::string> ParseRecentPorts(const std::string& text) {
    std::vector<std::string> recent;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // One wrong line and the whole file is not trusted.
        if (!IsRecentPortCandidate(line) || recent.size() == kMaxRecentPorts ||
            std::find(recent.begin(), recent.end(), line) != recent.end())
            return {};
        recent.push_back(line);
    }
    return recent;
}

std::vector<std::string> LoadRecentPorts(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::string text(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.gcount() > kMaxFileBytes) return {};
    text.resize(static_cast<std::size_t>(file.gcount()));
    return ParseRecentPorts(text);
}

bool SaveRecentPorts(const std::string& path, const std::vector<std::string>& recent) {
    std::error_code error;
    const std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path(), error);
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& port : recent)
            out << port << '\n';
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace fixui
