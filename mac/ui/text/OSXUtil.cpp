#include "OSXUtil.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace {
// The margin the field's frame takes from its height.
constexpr double kFieldMargin = 8.0;

bool systemIdentified() {
    utsname name{};
    return uname(&name) == 0;
}
} // namespace

bool OSXUtil::isOSXTenDotThree() {
    return systemIdentified();
}

bool OSXUtil::isOSXTenDotFour() {
    return systemIdentified();
}

std::optional<uint64_t> OSXUtil::physicalMemory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return std::nullopt;
    return static_cast<uint64_t>(info.totalram) * info.mem_unit;
}

bool OSXUtil::hasRAM() {
    const auto bytes = physicalMemory();
    return bytes && isSmallMemory(*bytes);
}

bool OSXUtil::hasScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && isSmallScreen(screen->geometry().size());
}

void OSXUtil::sizeTextforControl(QWidget* control) {
    if (!control) return;
    const double points = control->height() - kFieldMargin;
    if (points <= 0.0) return;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    font.setPointSizeF(points);
    control->setFont(font);
}
