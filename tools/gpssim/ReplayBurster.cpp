#include "ReplayBurster.h"

namespace gpssim {
namespace {

// Field index of the UTC time in sentences that carry one.
int timeFieldIndex(std::string_view type) {
    if (type == "GGA" || type == "RMC" || type == "ZDA" || type == "GBS" || type == "GST") return 1;
    if (type == "GLL") return 5;
    return -1;
}

std::vector<std::string> splitLines(std::string_view capture) {
    std::vector<std::string> lines;
    while (!capture.empty()) {
        const auto lf = capture.find('\n');
        const auto n = lf == std::string_view::npos ? capture.size() : lf + 1;
        lines.emplace_back(capture.substr(0, n));
        capture.remove_prefix(n);
    }
    return lines;
}

bool startsRmc(std::string_view line) {
    const auto dollar = line.find('$');
    return dollar != std::string_view::npos && line.substr(dollar, 6) == "$GPRMC";
}

} // namespace

std::string_view ReplayBurster::secondOf(std::string_view line) {
    const auto dollar = line.find('$');
    if (dollar == std::string_view::npos || line.size() < dollar + 6) return {};
    line.remove_prefix(dollar + 1);
    const int index = timeFieldIndex(line.substr(2, 3));
    if (index < 0) return {};
    for (int i = 0; i < index; ++i) {
        const auto comma = line.find(',');
        if (comma == std::string_view::npos) return {};
        line.remove_prefix(comma + 1);
    }
    if (line.size() < 6) return {};
    for (int i = 0; i < 6; ++i)
        if (line[i] < '0' || line[i] > '9') return {};
    return line.substr(0, 6);
}

std::vector<Burst> ReplayBurster::split(std::string_view capture) {
    const auto lines = splitLines(capture);
    bool timed = false;
    for (const auto& l : lines)
        if (!secondOf(l).empty()) {
            timed = true;
            break;
        }
    std::vector<Burst> bursts;
    Burst current;
    std::string currentSecond;
    for (const auto& line : lines) {
        bool newBurst = current.size() >= kMaxBurstLines;
        if (timed) {
            const auto second = secondOf(line);
            if (!second.empty()) {
                newBurst = newBurst || (!currentSecond.empty() && second != currentSecond);
                currentSecond = second;
            }
        } else if (startsRmc(line)) {
            newBurst = true;
        }
        if (newBurst && !current.empty()) {
            bursts.push_back(std::move(current));
            current.clear();
        }
        current.push_back(line);
    }
    if (!current.empty()) bursts.push_back(std::move(current));
    return bursts;
}

} // namespace gpssim
