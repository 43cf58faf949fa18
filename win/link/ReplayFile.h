#pragma once
// The I/O side of the replay index: one pass over an open file, in large
// reads, and the lines of a range read back. A file that begins with the
// UTF-16LE byte-order mark is one of fixscope's recordings.
#include "ReplayIndex.h"

#include <memory>
#include <string>
#include <vector>

namespace fixscope {

// Indexes the regular file under `fd` from its start (the descriptor's
// position is left alone). Nothing, with `error` set to the errno, when a read
// fails; nothing (EINVAL) for anything but a regular file.
std::unique_ptr<ReplayIndex> IndexReplayFile(int fd, int& error);
std::unique_ptr<ReplayIndex> IndexReplayPath(const std::string& path, int& error);

// The bytes of lines [from, until) as received (a recording's units back to
// bytes); empty when a read fails.
std::string ReadReplayLines(int fd, const ReplayIndex& index, std::size_t from, std::size_t until);

} // namespace fixscope
