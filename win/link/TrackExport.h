#pragma once
// `fixscope --export gpx|kml|csv FILE [-o OUT]`: the track of a capture or of
// a recording (UTF-16LE with its byte-order mark) read in one pass, line by
// line, and written as it is read, so any size of file takes bounded memory.
#include "TrackWriter.h"

#include <cstdio>

namespace fixscope {

// Exports the track of `path` ("-": standard input) as `format` onto `out`,
// or into the file `outPath` when it is not null (written under a temporary
// name and put in place only when whole). Returns the exit status: 0, also
// for a capture without a fix (an empty track, said on `err`); 1 when the
// input cannot be read or the output cannot be written, said on `err`.
int RunTrackExport(TrackFormat format, const char* path, const char* outPath, std::FILE* out,
                   std::FILE* err);

} // namespace fixscope
