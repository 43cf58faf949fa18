#pragma once
// One line that says why a port could not be opened, for the user who reads
// "ComPort ERROR!!": found without opening the device again (that could
// disturb a receiver), from the device file's existence, owner and rights.
#include <string>

namespace fixui {

std::string DescribeOpenFailure(const std::string& devicePath);

} // namespace fixui
