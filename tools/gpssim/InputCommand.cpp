#include "InputCommand.h"

#include "NmeaChecksum.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace gpssim {
namespace {

constexpr std::array kBauds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// More fields than any $PSRF sentence has; a longer list is refused unread.
constexpr std::size_t kMaxFields = 16;

std::vector<std::string_view> splitFields(std::string_view body) {
    std::vector<std::string_view> fields;
    while (fields.size() <= kMaxFields) {
        const auto comma = body.find(',');
        fields.push_back(body.substr(0, comma));
        if (comma == std::string_view::npos) break;
        body.remove_prefix(comma + 1);
    }
    return fields;
}

// A whole field of decimal digits; nothing for an empty or mixed field.
std::optional<int> number(std::string_view field) {
    if (field.empty() || field.size() > 9) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size() || field.front() == '-')
        return std::nullopt;
    return value;
}

std::optional<bool> flag(std::string_view field) {
    const auto n = number(field);
    if (!n || *n > 1) return std::nullopt;
    return *n == 1;
}

// "$PSRF100,1,4800,8,1,0*0E"
InputStatus serialPort(const std::vector<std::string_view>& f, InputCommand& c) {
    if (f.size() != 6) return InputStatus::BadFields;
    const auto protocol = number(f[1]), baud = number(f[2]), data = number(f[3]),
               stop = number(f[4]), parity = number(f[5]);
    if (!protocol || *protocol > 1 || !baud || !isSupportedBaud(*baud) || data != 8 || stop != 1 ||
        parity != 0)
        return InputStatus::BadFields;
    c.protocol = *protocol;
    c.baud = *baud;
    return InputStatus::Ok;
}

// "$PSRF103,05,00,01,01*20"
InputStatus messageRate(const std::vector<std::string_view>& f, InputCommand& c) {
    if (f.size() != 5) return InputStatus::BadFields;
    const auto message = number(f[1]), mode = number(f[2]), rate = number(f[3]);
    const auto checksum = flag(f[4]);
    if (!message || *message > 9 || !mode || *mode > 1 || !rate || *rate > 255 || !checksum)
        return InputStatus::BadFields;
    c.message = *message;
    c.mode = *mode;
    c.rate = *rate;
    c.checksum = *checksum;
    return InputStatus::Ok;
}

// "$PSRF104,0,0,0,96000,237759,1946,12,4*1D": only the reset configuration,
// the last field, matters to a simulated receiver.
InputStatus reset(const std::vector<std::string_view>& f, InputCommand& c) {
    if (f.size() != 9) return InputStatus::BadFields;
    const auto config = number(f[8]);
    if (!config || *config > 0xFF) return InputStatus::BadFields;
    c.resetConfig = *config;
    return InputStatus::Ok;
}

// "$PSRF105,1*3E", "$PSRF151,01*0F": one on/off field.
InputStatus singleFlag(const std::vector<std::string_view>& f, InputCommand& c) {
    if (f.size() != 2) return InputStatus::BadFields;
    const auto on = flag(f[1]);
    if (!on) return InputStatus::BadFields;
    c.on = *on;
    return InputStatus::Ok;
}

// "$PSRF150,0,300,1000,1*10": the last field switches power save on or off.
InputStatus powerSave(const std::vector<std::string_view>& f, InputCommand& c) {
    if (f.size() != 5) return InputStatus::BadFields;
    for (std::size_t i = 1; i < 4; ++i)
        if (!number(f[i])) return InputStatus::BadFields;
    const auto on = flag(f[4]);
    if (!on) return InputStatus::BadFields;
    c.on = *on;
    return InputStatus::Ok;
}

} // namespace

bool isSupportedBaud(int baud) {
    for (int b : kBauds)
        if (b == baud) return true;
    return false;
}

ParsedInput parseInputSentence(std::string_view line) {
    ParsedInput result;
    std::string_view trimmed = line;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
        trimmed.remove_suffix(1);
    if (trimmed.size() < 4 || trimmed.front() != '$' || trimmed[trimmed.size() - 3] != '*')
        return result;
    const auto body = checkedBody(trimmed);
    if (!body) {
        result.status = InputStatus::BadChecksum;
        return result;
    }
    const auto fields = splitFields(*body);
    result.status = InputStatus::Unknown;
    if (fields.size() > kMaxFields || fields[0].size() != 7 || fields[0].substr(0, 4) != "PSRF")
        return result;
    const auto id = number(fields[0].substr(4));
    if (!id) return result;
    InputCommand& c = result.command;
    switch (*id) {
    case 100:
        c.id = CommandId::SetSerialPort;
        result.status = serialPort(fields, c);
        break;
    case 103:
        c.id = CommandId::SetMessageRate;
        result.status = messageRate(fields, c);
        break;
    case 104:
        c.id = CommandId::Reset;
        result.status = reset(fields, c);
        break;
    case 105:
        c.id = CommandId::DevelopmentData;
        result.status = singleFlag(fields, c);
        break;
    case 150:
        c.id = CommandId::PowerSave;
        result.status = powerSave(fields, c);
        break;
    case 151:
        c.id = CommandId::Waas;
        result.status = singleFlag(fields, c);
        break;
    case 153:
        c.id = CommandId::Status;
        result.status = InputStatus::Ok;
        break;
    default:
        break;
    }
    if (result.status != InputStatus::Ok) result.command = InputCommand{};
    return result;
}

} // namespace gpssim
