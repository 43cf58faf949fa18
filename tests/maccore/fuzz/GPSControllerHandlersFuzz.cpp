// Fuzz target: any bytes, framed as the reader frames them, through the checksum
// test, the dispatch and every sentence handler, with headless outlets.
#include "GPSController.h"
#include "GPSHeadlessOutlets.h"
#include "GPSLineFramer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GPSHeadlessOutlets view(static_cast<SpeedUnits>(size % 3));
    GPSController controller(view.outlets());
    GPSLineFramer framer(GPSController::kLineTerminator, GPSController::kMaxLineLength,
                         [&](std::string&& line, std::uint64_t) {
                             controller.handleReceivedLine(std::move(line));
                             // Every field text through its formatter, as the window shows it.
                             for (GPSField field : kGPSFields)
                                 (void)view.window.field(field).text();
                             view.monitor.clear();
                         });
    framer.feed(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
