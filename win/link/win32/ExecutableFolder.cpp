// The folder of the running program on Windows, from its module file name.
#include "ExecutableFolder.h"

#include <string>
#include <windows.h>

namespace fixscope {

std::string ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2); // cut: a longer path than MAX_PATH
    }
    const auto cut = path.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return {};
    path.resize(cut);
    return win32::Narrow(path.c_str());
}

} // namespace fixscope
