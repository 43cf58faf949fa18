#pragma once
// The receiver command set: the private messages 2725-2740 of the main window
// and the lines each one writes to the receiver.
#include "FixscopeIds.h"

#include <optional>
#include <string_view>

namespace fixscope {

inline constexpr std::u16string_view kColdStartLine = u"$PSRF104,0,0,0,96000,237759,1946,12,4*1D";
inline constexpr std::u16string_view kFactoryResetLine =
    u"$PSRF104,0,0,0,96000,237759,1946,12,8*11";
inline constexpr std::u16string_view kPsrfAck = u"$PSRF\r\n...OK\r\n";
inline constexpr std::u16string_view kSendAck = u"Send Message\r\n...OK\r\n";
// The free-text field holds 1022 characters; a command line only 253.
inline constexpr std::size_t kSendFieldUnits = 1022;

// The fixed line of a $PSRF command message (2725, 2728-2734, 2740), or
// nothing for any other message.
std::optional<std::u16string_view> CommandLine(int message);

} // namespace fixscope
