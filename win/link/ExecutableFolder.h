#pragma once
#include <string>

namespace fixscope {

// The folder of the running executable (from /proc/self/exe), without a
// trailing slash; empty when it cannot be determined.
std::string ExecutableFolder();

} // namespace fixscope
