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

int RunFixwatchDecode(const char* path, SpeedUnits units, std::FILE* out, std::FILE* err,
                      std::optional<GPSPositionFormat> positionFormat) {
    // "-" reads standard input (which is then not closed at the end).
    const bool standardInput = std::strcmp(path, "-") == 0;
    const char* name = standardInput ? "standard input" : path;
    std::unique_ptr<std::FILE, FileCloser> file(standardInput ? nullptr : std::fopen(path, "rb"));
    std::FILE* input = standardInput ? stdin : file.get();
    if (!input) {
        std::fprintf(err, "fixwatch: cannot open %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    // The error of the first failed write; later lines are not written.
    int writeError = 0;

    GPSHeadlessOutlets view(units);
    GPSController controller(view.outlets());
    controller.clearFields();

    GPSDecodeJson json;
    json.setPositionFormat(positionFormat);
    GPSLineFramer framer(
        GPSController::kLineTerminator, GPSController::kMaxLineLength,
        [&](std::string&& line, std::uint64_t lineNumber) {
            const NMEASelector selector = controller.handleReceivedLine(std::move(line));
            if (selector != NMEASelector::none) {
                const HeadlessMonitor::Entry* monitor = view.monitor.pending();
                const std::string& object =
                    json.lineObject(lineNumber, handlerName(selector), controller.fix(), view,
                                    monitor ? &monitor->text : nullptr,
                                    monitor && monitor->recognised, &controller.accuracy());
                errno = 0;
                if (writeError == 0 &&
                    std::fwrite(object.data(), 1, object.size(), out) != object.size())
                    writeError = errno != 0 ? errno : EIO;
            }
            view.monitor.clear();
        });

    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, input)) > 0)
        framer.feed(std::string_view(buffer, n));
    framer.finish();
    if (std::ferror(input)) {
        std::fprintf(err, "fixwatch: cannot read %s: %s\n", name, std::strerror(errno));
        return 1;
    }
    // Output lost to a full disk or a closed descriptor is a failure, not a
    // decode that printed nothing.
    errno = 0;
    if (writeError == 0 && (std::fflush(out) != 0 || std::ferror(out)))
        writeError = errno != 0 ? errno : EIO;
    if (writeError != 0) {
        std::fprintf(err, "fixwatch: cannot write the decoded output: %s\n",
                     std::strerror(writeError));
        return 1;
    }
    return 0;
}

std::optional<FixwatchDecodeRequest> ParseFixwatchDecodeArgs(int argc, const char* const* argv,
                                                             std::string* error) {
    std::optional<FixwatchDecodeRequest> request;
    std::optional<SpeedUnits> units;
    std::optional<GPSPositionFormat> positionFormat;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--decode" || arg == "--units" || arg == "--position-format") {
            if (i + 1 >= argc) {
                if (error) *error = arg + " needs a value";
                return std::nullopt;
            }
            const std::string value = argv[++i];
            if (arg == "--decode") {
                request = FixwatchDecodeRequest{value, SpeedUnits::kMiles, std::nullopt};
                continue;
            }
            if (arg == "--position-format") {
                positionFormat = GPSPositionFormatNamed(value);
                if (!positionFormat) {
                    if (error)
                        *error = "--position-format takes ddm, dd, dms, utm, mgrs or maidenhead, "
                                 "not '" +
                                 value + "'";
                    return std::nullopt;
                }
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
            // Any code is taken; one outside the three units shows knots.
            units = static_cast<SpeedUnits>(n);
        }
    }
    if (request && units) request->units = *units;
    if (request) request->positionFormat = positionFormat;
    return request;
}
