#pragma once
// Opening a receiver's serial device, the part of the link that differs
// between systems: a tty here, a COM port on Windows (win32/SerialDevice.cpp).
#include <string>

namespace fixscope {

// Opens the serial device `path` for reading and writing, for this program
// alone, and answers its descriptor; -1 with errno set when it cannot be
// opened: ENOTTY for something that is no serial device (it is closed before
// anything is sent or set), EBUSY when another program holds it.
int OpenSerialDevice(const std::string& path);

// Whether a device is there under `path` (a receiver that went away is looked
// for under its name until it is back).
bool SerialDeviceExists(const std::string& path);

} // namespace fixscope
