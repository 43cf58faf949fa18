#pragma once
#include <cstdint>

namespace fixscope {

// Raw 8N1 at `baud`, no hardware or software flow control, DTR and RTS
// dropped, a read that waits at most 100 ms for a byte. Every setting the
// device refuses is ignored: the port runs with whatever took effect.
// Then both directions are purged.
void ConfigurePort(int fd, std::uint32_t baud);

// Rates that termios has no constant for go through the kernel's
// arbitrary-rate interface (termios2, BOTHER). Returns false when refused.
bool SetArbitraryBaudRate(int fd, std::uint32_t baud);
// The output rate the device reports through that interface (0 on failure).
std::uint32_t ReadBaudRate(int fd);

} // namespace fixscope
