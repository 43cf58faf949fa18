#include "MainWindowEffects.h"

#include "CBaseWnd.h"
#include "Controls.h"
#include "Window.h"

#include <QColor>

namespace fixui {
namespace {

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void MainWindowEffects::SetLogColour(fixscope::Colour c) {
    owner_.backup_.SetLogColour(QColor(c.r, c.g, c.b));
}
void MainWindowEffects::AppendLog(std::u16string_view text) {
    owner_.backup_.AppendLog(ToQString(text));
}
void MainWindowEffects::ClearLog() {
    owner_.backup_.ClearLog();
}
int MainWindowEffects::LogLineCount() {
    return owner_.backup_.LogLineCount();
}
void MainWindowEffects::ReplaceLog(std::u16string_view text) {
    owner_.backup_.ReplaceLog(ToQString(text));
}

void MainWindowEffects::SetCheckBox(int controlId, bool checked) {
    CheckDlgButton(owner_.backup_.hwnd, controlId, checked);
}

void MainWindowEffects::SetFieldText(int controlId, std::u16string_view text) {
    SetDlgItemText(owner_.backup_.hwnd, controlId, ToQString(text));
}

std::u16string MainWindowEffects::GetFieldText(int controlId, std::size_t maxUnits) {
    const QString text = GetDlgItemText(owner_.backup_.hwnd, controlId);
    std::u16string out(reinterpret_cast<const char16_t*>(text.utf16()),
                       static_cast<size_t>(text.size()));
    if (out.size() > maxUnits) out.resize(maxUnits);
    return out;
}

void MainWindowEffects::EnableControl(int controlId, bool enabled) {
    EnableDlgItem(owner_.backup_.hwnd, controlId, enabled);
}

void MainWindowEffects::RepaintStatus() {
    owner_.restore_.Invalidate();
    owner_.UpdateSatellites();
}

void MainWindowEffects::SetTitle(std::u16string_view title) {
    SetWindowText(owner_.hwnd, ToQString(title));
}

void MainWindowEffects::StartTimer(int timerId, std::uint32_t periodMs) {
    if (owner_.hwnd) owner_.hwnd->SetTimer(timerId, periodMs);
}

void MainWindowEffects::KillTimer(int timerId) {
    if (owner_.hwnd) owner_.hwnd->KillTimer(timerId);
}

std::optional<std::string> MainWindowEffects::ChooseReplayFile() {
    return owner_.ChooseReplayFile();
}

std::shared_ptr<fixscope::ReplayGate> MainWindowEffects::ReplayGateFor(int fd) {
    return owner_.ReplayGateFor(fd);
}

} // namespace fixui
