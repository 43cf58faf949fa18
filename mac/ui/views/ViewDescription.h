#pragma once

#include "FixwatchNumbers.h"
#include "TextLookup.h"

#include <QString>

#include <cstdint>

class SatelliteTable;

// What a painted view shows, said in words for a screen reader: the views
// paint pictures that assistive technology cannot read, so each one also
// carries this text as its accessible description. Pure: the words come from
// `text` (the message-text table; without it the keys themselves stand).
class ViewDescription {
  public:
    // "Heading 045°", or "No heading" while the tape is disabled.
    static QString compass(bool enabled, std::uint32_t heading, const TextLookup& text);
    // The lamp's state: no data, undecoded data or decoded data.
    static QString lamp(DataReady state, const TextLookup& text);
    // The satellites in view and used (or with a signal, for a GPS-only table
    // that knows no used flag), then each one with its place and signal.
    static QString sky(const SatelliteTable& table, const TextLookup& text);
};
