#include "EventLog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

EventLog::EventLog(std::string path, std::uintmax_t limitBytes)
    : path_(std::move(path)), limit_(limitBytes) {}

std::string EventLog::defaultPath(const char* stateHome, const char* home) {
    std::string base;
    if (stateHome && stateHome[0] == '/')
        base = stateHome;
    else
        base = std::string(home ? home : "") + "/.local/state";
    return base + "/fixwatch/events.log";
}

bool EventLog::append(const std::string& stamp, const std::string& text) {
    namespace fs = std::filesystem;
    const std::string line = stamp + "  " + text + "\n";
    std::error_code error;
    fs::create_directories(fs::path(path_).parent_path(), error);
    const std::uintmax_t size = fs::file_size(path_, error);
    if (!error && size > 0 && size + line.size() > limit_) {
        fs::rename(path_, path_ + ".1", error);
        if (error) return false;
    }
    std::FILE* file = std::fopen(path_.c_str(), "a");
    if (!file) return false;
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    return std::fclose(file) == 0 && written;
}
