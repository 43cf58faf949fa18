// On Windows a receiver keeps its COM port name: the system gives the same
// adapter the same COMn when it is plugged in again, so the name it was
// opened by is the name to look for it under.
#include "ReceiverIdentity.h"

namespace fixscope {

std::string ReceiverIdentity(const std::string& path, const std::string&) {
    return path;
}

} // namespace fixscope
