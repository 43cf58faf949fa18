#pragma once
// Bounded copies into the fixed-width UTF-16 texts: whatever arrives on the
// line, a text is cut to its width and always NUL-terminated.
#include <cstddef>
#include <string>
#include <string_view>

namespace fixscope {

// Length of a NUL-terminated text, looking at no more than `max` units.
inline std::size_t BoundedLength(const char16_t* text, std::size_t max) {
    std::size_t n = 0;
    while (n < max && text[n] != 0)
        ++n;
    return n;
}

template <std::size_t N> inline void CopyText(char16_t (&dst)[N], std::u16string_view src) {
    static_assert(N > 0);
    const std::size_t n = src.size() < N - 1 ? src.size() : N - 1;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i];
    dst[n] = 0;
}

// ASCII text (as produced by snprintf) into a fixed-width text.
template <std::size_t N> inline void CopyAscii(char16_t (&dst)[N], std::string_view src) {
    static_assert(N > 0);
    const std::size_t n = src.size() < N - 1 ? src.size() : N - 1;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = static_cast<unsigned char>(src[i]);
    dst[n] = 0;
}

template <std::size_t N> inline std::u16string_view TextOf(const char16_t (&text)[N]) {
    return {text, BoundedLength(text, N)};
}

// UTF-8 of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// UTF-16 of a UTF-8 text; an invalid sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

} // namespace fixscope
