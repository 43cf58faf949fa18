#include "GPSDecode.h"

#include "GPSController.h"
#include "GPSDecodeJson.h"
#include "GPSHeadlessOutlets.h"
#include "GPSLineFramer.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

const char* handlerName(NMEASelector selector) {
    switch (selector) {
    case NMEASelector::updatePositionRMC:
        return "RMC";
    case NMEASelector::updatePositionGGA:
        return "GGA";
    case NMEASelector::updatePositionGLL:
        return "GLL";
    case NMEASelector::updateCourseVTG:
        return "VTG";
    case NMEASelector::updateSatelliteGSV:
        return "GSV";
    case NMEASelector::updateSatelliteGSA:
        return "GSA";
    case NMEASelector::updateUnknown:
        return "unknown";
    case NMEASelector::none:
        break;
    }
    return "";
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

int RunFixwatchDecode(const char* path, unsigned units, std::FILE* out, std::FILE* err) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) {
        std::fprintf(err, "fixwatch: cannot open %s: %s\n", path, std::strerror(errno));
        return 1;
    }

    GPSHeadlessOutlets view(units);
    GPSController controller(view.outlets());
    controller.clearFields();

    GPSDecodeJson json;
    GPSLineFramer framer(
        GPSController::kLineTerminator, GPSController::kMaxLineLength,
        [&](std::string&& line, std::uint64_t lineNumber) {
            const NMEASelector selector = controller.handleReceivedLine(std::move(line));
            if (selector != NMEASelector::none) {
                const HeadlessMonitor::Entry* monitor = view.monitor.pending();
                const std::string& object = json.lineObject(
                    lineNumber, handlerName(selector), controller.fix(), view,
                    monitor ? &monitor->text : nullptr, monitor && monitor->recognised);
                std::fwrite(object.data(), 1, object.size(), out);
            }
            view.monitor.clear();
        });

    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        framer.feed(std::string_view(buffer, n));
    if (std::ferror(file.get())) {
        std::fprintf(err, "fixwatch: cannot read %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    std::fflush(out);
    return 0;
}

std::optional<FixwatchDecodeRequest> ParseFixwatchDecodeArgs(int argc, const char* const* argv,
                                                             std::string* error) {
    std::optional<FixwatchDecodeRequest> request;
    std::optional<unsigned> units;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--decode" || arg == "--units") {
            if (i + 1 >= argc) {
                if (error) *error = arg + " needs a value";
                return std::nullopt;
            }
            const std::string value = argv[++i];
            if (arg == "--decode") {
                request = FixwatchDecodeRequest{value, 0};
                continue;
            }
            char* end = nullptr;
            errno = 0;
            const unsigned long n = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno != 0 || n > 0xFFFFFFFFul ||
                value[0] == '-') {
                if (error)
                    *error = "--units takes a number: 0 Miles, 1 Kilometer, 2 Nautical Miles";
                return std::nullopt;
            }
            units = static_cast<unsigned>(n);
        }
    }
    if (request && units) request->units = *units;
    return request;
}
