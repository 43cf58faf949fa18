#pragma once
// `fixwatch --decode FILE [--units N]`: the receiver monitor without a window.
// FILE is read as the reader thread reads the serial line (lines up to the line
// feed, at most 255 bytes, checksum test, dispatch); the handlers run against
// headless outlets, and after each line that passed the checksum test one JSON
// object per line goes to `out` with what the window would show.
#include "FixwatchNumbers.h"
#include "GPSPositionText.h"

#include <cstdio>
#include <optional>
#include <string>

// Exit status: 0 after the whole file, 1 when it cannot be opened or read or
// when writing to `out` failed (with a message on `err`). FILE "-" is
// standard input. `units`: the speed unit of the speed field. With a
// `positionFormat`, every object also has "position", the position in it.
int RunFixwatchDecode(const char* path, SpeedUnits units, std::FILE* out, std::FILE* err,
                      std::optional<GPSPositionFormat> positionFormat = std::nullopt);

struct FixwatchDecodeRequest {
    std::string path;
    SpeedUnits units = SpeedUnits::kMiles;
    std::optional<GPSPositionFormat> positionFormat;
};
// The request in the program's arguments ("--decode FILE", optionally
// "--units N" and "--position-format F" before or after it); no value when
// there is no "--decode". `error` is set when the arguments are malformed (no
// FILE, a bad N, a format F that is none of ddm, dd, dms, utm, mgrs, maidenhead).
std::optional<FixwatchDecodeRequest> ParseFixwatchDecodeArgs(int argc, const char* const* argv,
                                                             std::string* error);
