#include "SerialPorts.h"

#include <algorithm>

namespace fixscope {

namespace {

// "COM12" -> ("COM", 12); a name without a trailing number keeps -1.
std::pair<std::u16string, long> SplitNumber(const std::u16string& name) {
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9')
        --digits;
    long number = -1;
    if (digits < name.size() && name.size() - digits < 9) {
        number = 0;
        for (std::size_t i = digits; i < name.size(); ++i)
            number = number * 10 + (name[i] - u'0');
    }
    return {name.substr(0, digits), number};
}

} // namespace

void SortPortNames(std::vector<std::u16string>& names) {
    std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return SplitNumber(a) < SplitNumber(b);
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

std::vector<std::u16string> RegistrySerialPorts() {
    std::vector<std::u16string> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ,
                        &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD nameLength = 256;
        wchar_t data[256];
        DWORD dataBytes = sizeof data;
        DWORD type = 0;
        const LONG r = ::RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type,
                                       reinterpret_cast<BYTE*>(data), &dataBytes);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS || type != REG_SZ) continue;
        // The data need not end in a NUL: its length is what counts.
        std::size_t units = dataBytes / sizeof(wchar_t);
        while (units > 0 && data[units - 1] == 0)
            --units;
        if (units > 0) names.emplace_back(reinterpret_cast<const char16_t*>(data), units);
    }
    ::RegCloseKey(key);
    SortPortNames(names);
    return names;
}

} // namespace fixscope
