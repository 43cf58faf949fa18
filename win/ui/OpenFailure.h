#pragma once
// One line that says why a port could not be opened, for the user who reads
// "ComPort ERROR!!": found without opening the device again (that could
// disturb a receiver), from the device file's existence, owner and rights,
// and the other processes that hold it open.
#include <string>

namespace fixui {

// `openError`: errno after the failed open (0 when unknown). ENOTTY is the
// link's refusal of a device that is not a terminal (/dev/null, a FIFO).
std::string DescribeOpenFailure(const std::string& devicePath, int openError = 0);

// The reason for a device that this user may not open, from its mode bits:
// the group to join when the group may read and write it, otherwise that
// only its owner (named when `ownerName` is given) may use it.
std::string PermissionDenied(unsigned mode, const std::string& groupName,
                             const std::string& ownerName = {});

// The same for a replay file: "no such file", "permission denied", "a
// folder, not a file", or "cannot be read" with the system's reason.
std::string DescribeReplayFailure(const std::string& filePath);

} // namespace fixui
