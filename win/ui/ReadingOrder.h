#pragma once
// The order in which a reader's eye meets the controls of a panel: row by row
// from the top, left to right within a row. The Tab key follows it, so the
// keyboard walks the panel as it looks, whatever order its template lists the
// controls in or wherever the engineering layout moved them. Pure.
#include "WinTypes.h"

#include <cstddef>
#include <span>
#include <vector>

namespace fixui {

// The indices of `places` in reading order. A control belongs to the row of
// the first control above it whose height spans its vertical centre (a check
// box a pixel lower than the button beside it stands in the same row).
std::vector<std::size_t> ReadingOrder(std::span<const RECT> places);

} // namespace fixui
