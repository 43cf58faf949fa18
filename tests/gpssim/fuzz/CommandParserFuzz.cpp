// Arbitrary bytes on the receiver's input: the framer, the $PSRF parser, the
// binary payload parser and the receiver model must take them all.
#include "BinaryPacket.h"
#include "InputCommand.h"
#include "InputFramer.h"
#include "ReceiverModel.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    gpssim::parseInputSentence(bytes);
    gpssim::parseBinaryPayload({data, size});

    gpssim::ReceiverConfig config;
    config.ttffSeconds = 2;
    gpssim::ReceiverModel rx(config);
    gpssim::InputFramer framer;
    std::vector<gpssim::InputEvent> events;
    // Fed in two pieces so that state carried across calls is exercised.
    framer.feed(bytes.substr(0, size / 2), events);
    framer.feed(bytes.substr(size / 2), events);
    for (const auto& e : events) {
        if (e.kind == gpssim::InputEvent::Kind::Sentence)
            rx.handleSentence(e.sentence);
        else
            rx.handleBinary(e.payload);
        rx.takeBaudChange();
        rx.nextBurst();
    }
    return 0;
}
