#pragma once
// What the status panel shows, in words for a screen reader: the panel is one
// painted picture, which assistive technology cannot read. Pure: computed from
// the decoded receiver state alone, like the picture.
#include "ReceiverState.h"

#include <string>

namespace fixui {

// "Date ..., time ..., fix ..., speed ..., N satellites in view, M used." and
// then each satellite the sky plot shows, with its elevation, azimuth and
// signal. `stale`: the receiver fell silent, and the text says the values are
// the last ones received; without a fix (state.noFix) it says that speed and
// course are not current. The fix is said as the panel shows it, with the
// receiver's fix quality (FixWithQuality).
std::u16string DescribeStatusPanel(const fixscope::DisplayState& state, bool stale = false);

} // namespace fixui
