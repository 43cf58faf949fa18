#include "PositionFormatSetting.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fixui {
namespace {

// The longest name and its line end; a larger file names no format.
constexpr std::streamsize kMaxFileBytes = 64;

} // namespace

std::string PositionFormatPath() {
    std::filesystem::path base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config && std::filesystem::path(config).is_absolute()) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home ? home : "") / ".config";
    }
    return (base / "fixscope" / "position-format").string();
}

fixscope::PositionFormat ParsePositionFormatFile(const std::string& text) {
    std::string name = text;
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return fixscope::ParsePositionFormat(name).value_or(fixscope::PositionFormat::Ddm);
}

fixscope::PositionFormat LoadPositionFormat(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return fixscope::PositionFormat::Ddm;
    std::string text(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.gcount() > kMaxFileBytes) return fixscope::PositionFormat::Ddm;
    text.resize(static_cast<std::size_t>(file.gcount()));
    return ParsePositionFormatFile(text);
}

bool SavePositionFormat(const std::string& path, fixscope::PositionFormat format) {
    std::error_code error;
    const std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path(), error);
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << fixscope::PositionFormatName(format) << '\n';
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
