#pragma once
#include "PositionText.h"

#include <cstdio>
#include <optional>

namespace fixscope {

// fixscope --decode FILE: replays FILE ("-": standard input; a FIFO or pipe
// is read to its end) through the link and DecodeLine with no
// window (measurement reset first) and writes to `out` one JSON object per
// delivered line, after it was handled. Ends at the end of the file.
// Returns the exit status: 0, or 1 with a message on `err` when the file is
// missing or unreadable, or when writing the output failed.
// With `positionFormat` each object also holds "position", after "lon": the
// position in that format (empty when there is none); without it the output
// is what it always was.
int RunHeadlessDecode(const char* path, std::FILE* out, std::FILE* err,
                      std::optional<PositionFormat> positionFormat = std::nullopt);

} // namespace fixscope
