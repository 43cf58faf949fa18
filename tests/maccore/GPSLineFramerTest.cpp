// The decoder's framing must cut a stream exactly as the reader's serial reads
// do (line feed, at most 255 bytes), however the stream is split into chunks.
#include "GPSLineFramer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<std::string, std::uint64_t>>;

Lines frame(const std::string& stream, std::size_t chunk) {
    Lines lines;
    GPSLineFramer framer('\n', 256, [&](std::string&& line, std::uint64_t n) {
        lines.emplace_back(std::move(line), n);
    });
    for (std::size_t at = 0; at < stream.size(); at += chunk)
        framer.feed(std::string_view(stream).substr(at, chunk));
    return lines;
}

TEST(LineFramer, CutsAsTheSerialReadsWhateverTheChunks) {
    const std::string l255 = std::string(254, 'a') + "\n";
    const std::string l256 = std::string(255, 'b') + "\n";
    const std::string l300 = std::string(299, 'c') + "\n";
    const struct {
        const char* legend;
        std::string stream;
        Lines expected;
    } cases[] = {
        {"plain lines", "$A\n$B\r\n", {{"$A\n", 1}, {"$B\r\n", 2}}},
        {"empty lines count", "\n\n$C\n", {{"\n", 1}, {"\n", 2}, {"$C\n", 3}}},
        {"no line feed at the end", "$A\n$B", {{"$A\n", 1}}},
        {"255 bytes kept", l255 + "$D\n", {{l255, 1}, {"$D\n", 2}}},
        {"line feed as 256th byte: dropped, still counted", l256 + "$E\n", {{"$E\n", 2}}},
        {"300 bytes: the first 256 go, the rest is a line",
         l300 + "$F\n",
         {{std::string(43, 'c') + "\n", 1}, {"$F\n", 2}}},
        {"two over-long runs", std::string(600, 'x') + "\n", {{std::string(88, 'x') + "\n", 1}}},
    };
    for (const auto& c : cases)
        for (const std::size_t chunk :
             {std::size_t{1}, std::size_t{7}, std::size_t{256}, c.stream.size()})
            EXPECT_EQ(frame(c.stream, chunk), c.expected) << c.legend << ", chunks of " << chunk;
}

} // namespace
