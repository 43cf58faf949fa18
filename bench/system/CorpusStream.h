#pragma once
// The benchmark stream: every capture of the corpus folder (its NAME.pgl files,
// in name order) concatenated byte for byte, as one long receiver session.
#include <cstddef>
#include <string>

namespace fixbench {

struct CorpusStream {
    std::string bytes;
    std::size_t lines = 0; // line feeds: the lines both readers deliver
};

// Empty when the folder holds no capture.
CorpusStream LoadCorpusStream(const std::string& folder);

// Writes `bytes` to a new file in the temporary folder and returns its path
// ("" on failure). The file is the caller's to remove.
std::string WriteTempFile(const std::string& bytes, const char* stem);

} // namespace fixbench
