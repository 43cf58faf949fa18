#pragma once
// Cuts a byte stream into lines exactly as the reader thread does
// (GPSSentenceScanner with the line feed and a maximum of 256): a line is at
// most 255 bytes ending in the line feed; 256 bytes without one are dropped
// and framing goes on with the bytes after them; a sentence starts at its "$"
// and binary frames between sentences are skipped; bytes left at the end of
// the stream (no line feed, as a read that timed out) are dropped.
#include "GPSSentenceScanner.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class GPSLineFramer {
  public:
    // `lineNumber` counts the line feeds of the stream, from 1, so it is the
    // line's number in the file.
    using LineSink = std::function<void(std::string&& line, std::uint64_t lineNumber)>;

    GPSLineFramer(char terminator, std::uint32_t maxLength, LineSink sink);

    void feed(std::string_view bytes);
    // The end of the stream: bytes held back as a possible binary frame that
    // never finished are read as text.
    void finish();

  private:
    GPSSentenceScanner scanner_;
    LineSink sink_;
    GPSSentenceScanner::Sink scannerSink_;
};
