#pragma once
// The serial ports Windows knows of, from the registry: each value under
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM names one port (its data: "COM3").
#include <string>
#include <vector>

namespace fixscope {

// The port names ("COM1", "COM3", ...), in the order COM1 < COM2 < COM10;
// empty when the key is missing (no serial port at all).
std::vector<std::u16string> RegistrySerialPorts();

// Sorts port names by their number where they end in one (COM2 before COM10).
void SortPortNames(std::vector<std::u16string>& names);

} // namespace fixscope
