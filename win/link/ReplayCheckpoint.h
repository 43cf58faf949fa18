#pragma once
// Checkpoints of a replay: what the decoder and the window hold before a line,
// kept every few thousand lines while the file is indexed, so that a seek
// puts back the nearest checkpoint before its target and decodes only from
// there, rather than from the start of the file. Pure: bytes in, checkpoints
// out; the decoding runs against a window of its own that shows nothing.
#include "Decoder.h"
#include "LineFramer.h"
#include "WindowEffects.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fixscope {

struct ReplayCheckpoint {
    // The line of the file decoding goes on from; every line before it was
    // decoded, and the log view was emptied by the last of them.
    std::uint32_t line = 0;
    // Lines handed to the decoder before it (fewer than `line` when the
    // framer dropped some: NUL-only lines, over-long ones).
    std::uint32_t decodedLines = 0;
    DecoderSnapshot decoder;
    // A measurement reset keeps the local time and the time-to-fix text: the
    // checkpoint's own replace them only when the lines set them.
    bool localTimeSet = false;
    bool ttffSet = false;
    // The log view holds this one piece: the line that emptied it.
    std::u16string logPiece;
    Colour logColour;
    // The controls the lines set (receiver replies); nothing when none did.
    std::optional<bool> waas;
    std::optional<std::u16string> sirfVersion;
    std::optional<std::u16string> fwVersion;
};

// Puts `checkpoint` back onto a decoder and a window that have just been
// reset as for a replay from its start (ClearDisplay, MeasurementReset and an
// empty log): they then hold what decoding the lines before it gave.
void RestoreCheckpoint(const ReplayCheckpoint& checkpoint, CDecoder& decoder,
                       WindowEffects& window);

class CheckpointBuilder {
  public:
    // Lines between two checkpoints, at least: through the window a replay
    // decodes about 27,000 lines a second, so a seek costs at most some 0.4 s
    // on top of the restore; a checkpoint is some 12 kB, so a 100 MB capture
    // (two million lines) keeps about 2.4 MB of them.
    static constexpr std::size_t kDefaultInterval = 10000;

    // `unitBytes`: 1 for a capture, 2 for a UTF-16LE recording, whose bytes
    // are given from after its byte-order mark.
    explicit CheckpointBuilder(int unitBytes = 1, std::size_t interval = kDefaultInterval);
    ~CheckpointBuilder();
    CheckpointBuilder(const CheckpointBuilder&) = delete;
    CheckpointBuilder& operator=(const CheckpointBuilder&) = delete;

    // The next bytes of the file, in order, as the replay's reader gets them.
    void Add(const unsigned char* data, std::size_t n);
    // The checkpoints made since the last call.
    std::vector<ReplayCheckpoint> TakeMade();
    // Lines of the file seen so far (line feeds).
    std::size_t Lines() const { return line_; }

  private:
    class SilentWindow;
    void Feed(std::uint8_t byte);
    void MakeCheckpoint();

    int unitBytes_;
    std::size_t interval_;
    std::unique_ptr<SilentWindow> window_;
    CDecoder decoder_;
    LineFramer framer_;
    std::size_t line_ = 0;
    std::size_t lastCheckpoint_ = 0;
    std::uint32_t decoded_ = 0;
    int unitByte_ = 0;
    std::uint8_t lowByte_ = 0;
    std::vector<ReplayCheckpoint> made_;
};

} // namespace fixscope
