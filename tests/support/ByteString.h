#pragma once
// Binary test data written as byte values: bytes({0xA0, 0xA2, ...}).
#include <initializer_list>
#include <string>

namespace fixtest {

inline std::string bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

} // namespace fixtest
