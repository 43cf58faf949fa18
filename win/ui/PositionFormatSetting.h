#pragma once
// The position format the user chose under View > Position format, kept
// between runs in a small file of fixscope's own beside its recent ports: the
// format's name ("ddm", "dd", "dms", "utm", "mgrs", "maidenhead") on one
// line, written whole to a temporary file that is then renamed over the old
// one. A missing or damaged file gives degrees and decimal minutes, the
// format fixscope always showed.
#include "PositionText.h"

#include <string>

namespace fixui {

// $XDG_CONFIG_HOME/fixscope/position-format, with ~/.config when the variable
// is unset, empty or not an absolute path.
std::string PositionFormatPath();

// The format a file's text names; ddm for any other text.
fixscope::PositionFormat ParsePositionFormatFile(const std::string& text);
// The format in the file at `path`; ddm when it is missing or damaged.
fixscope::PositionFormat LoadPositionFormat(const std::string& path);
// Writes the format to `path` (its folder made when missing) atomically;
// false when it could not be written, the old file then left as it was.
bool SavePositionFormat(const std::string& path, fixscope::PositionFormat format);

} // namespace fixui
