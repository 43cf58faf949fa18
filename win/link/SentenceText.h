#pragma once
// A received line read as narrow text, for the readers that go through a file
// without the window's decoder (the replay index, the track export).
#include <optional>
#include <string_view>

namespace fixscope {

// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
// The sentence from its '$' to its end, without the checksum and the line end;
// nothing when the line holds no '$', or a checksum that is cut short, not hex
// or wrong: a damaged sentence says nothing. One without a checksum is taken.
std::optional<std::string_view> CheckedSentence(std::string_view line);

// Field `index` of a sentence (0 is its address), empty when it has no such field.
std::string_view SentenceField(std::string_view sentence, int index);

} // namespace fixscope
