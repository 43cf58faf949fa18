#include "DecimalText.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <system_error>

namespace {

locale_t cLocale() {
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

float DecimalTextValue(std::string_view number) {
    std::string_view text = number;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1); // from_chars takes no '+'
    float value = 0.0f;
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec == std::errc() && result.ptr == end) return value;
    // Out of range, or a form from_chars does not take whole: the C library's
    // reader, in the "C" locale, decides (infinity, a tiny or zero value).
    const std::string copy(number);
    if (const locale_t c = cLocale()) return ::strtof_l(copy.c_str(), nullptr, c);
    return std::strtof(copy.c_str(), nullptr);
}
