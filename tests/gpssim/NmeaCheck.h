#pragma once
// Checks written apart from gpssim's own code, so that a test of its output
// does not trust the checksum routine under test.
#include <string>
#include <string_view>
#include <vector>

namespace gpssimtest {

// "$body*HH\r\n" with the right upper-case digits.
inline bool wellFormed(std::string_view line) {
    if (line.size() < 6 || line.front() != '$' || line.substr(line.size() - 2) != "\r\n")
        return false;
    const auto star = line.rfind('*');
    if (star == std::string_view::npos || star + 5 != line.size()) return false;
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    static constexpr char kHex[] = "0123456789ABCDEF";
    return line[star + 1] == kHex[sum >> 4] && line[star + 2] == kHex[sum & 15];
}

// Fields of a sentence between "$" and "*" (field 0 is the address).
inline std::vector<std::string> fieldsOf(std::string_view line) {
    std::vector<std::string> out;
    if (line.empty() || line.front() != '$') return out;
    const auto end = line.find('*');
    std::string_view body =
        line.substr(1, end == std::string_view::npos ? line.size() - 1 : end - 1);
    while (true) {
        const auto comma = body.find(',');
        out.emplace_back(body.substr(0, comma));
        if (comma == std::string_view::npos) break;
        body.remove_prefix(comma + 1);
    }
    return out;
}

// Splits a byte stream into lines, each with its LF.
inline std::vector<std::string> linesOf(std::string_view bytes) {
    std::vector<std::string> out;
    while (!bytes.empty()) {
        const auto lf = bytes.find('\n');
        const auto n = lf == std::string_view::npos ? bytes.size() : lf + 1;
        out.emplace_back(bytes.substr(0, n));
        bytes.remove_prefix(n);
    }
    return out;
}

} // namespace gpssimtest
