#pragma once
// A few questions about the machine, and fitting a text field's font to the
// field. Class operations only, on the user-interface thread.
#include <QSize>
#include <cstdint>
#include <optional>

class QWidget;

class OSXUtil {
  public:
    OSXUtil() = delete;

    // The program once needed a minimum system version for some of its
    // features; every Linux system it runs on offers them, so these answer
    // true whenever the system can be identified (uname succeeds).
    static bool isOSXTenDotThree();
    static bool isOSXTenDotFour();
    // True when the machine has less than 256 MiB of memory; false when the
    // size cannot be learnt.
    static bool hasRAM();
    // True when the primary screen is smaller than 1024 x 768; false without one.
    static bool hasScreen();
    // Sets the control's font to the bold system font, sized in points to the
    // control's height minus 8. A control 8 or fewer high keeps its font.
    static void sizeTextforControl(QWidget* control);

    // The rules behind hasRAM() and hasScreen().
    static constexpr uint64_t kSmallMemoryLimit = 0x0FFFFFFF;
    static bool isSmallMemory(uint64_t bytes) { return bytes <= kSmallMemoryLimit; }
    static bool isSmallScreen(const QSize& size) {
        return size.width() < 1024 || size.height() < 768;
    }
    // Physical memory in bytes, from sysinfo.
    static std::optional<uint64_t> physicalMemory();
};
