#include "WindowCreation.h"

#include "DialogLayout.h"
#include "ResourceImages.h"
#include "ResourceTables.h"
#include "Window.h"

#include <QAction>
#include <QEventLoop>
#include <QIcon>
#include <QKeySequence>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace fixui {

HWND CreateMainWindow(const QString& title, int menuId, int acceleratorsId, CWnd* object) {
    auto* frame = new Window(WndProcThunk, nullptr, true);
    frame->setWindowTitle(title);
    frame->setWindowIcon(fixres::ProgramIcon());

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menuBar = new QMenuBar(frame);
    menuBar->setNativeMenuBar(false);
    for (const fixres::MenuItemTemplate& item : fixres::MenuBar(menuId)) {
        QAction* action = menuBar->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QStringLiteral("menu%1").arg(item.id));
        action->setEnabled(!item.grayed);
        const WPARAM command = static_cast<WPARAM>(item.id);
        QObject::connect(action, &QAction::triggered, frame,
                         [frame, command] { frame->Dispatch(WM_COMMAND, command, 0); });
    }
    layout->setMenuBar(menuBar);
    frame->Client()->setFixedSize(kMainClientWidth, kMainClientHeight);
    layout->addWidget(frame->Client());
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Accelerators act wherever the keyboard focus is inside the window.
    for (const fixres::AcceleratorTemplate& acc : fixres::Accelerators(acceleratorsId)) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(acc.key)), frame);
        shortcut->setContext(Qt::WindowShortcut);
        const WPARAM command = static_cast<WPARAM>(acc.command) | (1u << 16);
        QObject::connect(shortcut, &QShortcut::activated, frame,
                         [frame, command] { frame->Dispatch(WM_COMMAND, command, 0); });
    }

    CREATESTRUCT create{object};
    if (frame->Dispatch(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        frame->SetUserData(nullptr);
        delete frame;
        return nullptr;
    }
    return frame;
}

HWND CreateDialogParam(int templateId, HWND parent, CWnd* object) {
    const fixres::DialogTemplate* tpl = fixres::FindDialog(templateId);
    if (!tpl) return nullptr;
    auto* dialog = new Window(DlgProcThunk, parent ? parent->Client() : nullptr);
    LayOutDialog(*dialog, *tpl);
    dialog->setVisible(tpl->visible && parent);
    dialog->Dispatch(WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(object));
    return dialog;
}

int DialogBoxParam(int templateId, HWND owner, CWnd* object) {
    const fixres::DialogTemplate* tpl = fixres::FindDialog(templateId);
    if (!tpl) return -1;
    Window dialog(DlgProcThunk, owner ? owner->window() : nullptr);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.SetModalDialog(true);
    dialog.setObjectName(QStringLiteral("dialog%1").arg(templateId));
    if (tpl->caption) dialog.setWindowTitle(QString::fromUtf8(tpl->caption));
    LayOutDialog(dialog, *tpl);
    dialog.setFixedSize(tpl->width * kDialogUnitX, tpl->height * kDialogUnitY);

    QEventLoop loop;
    QObject::connect(&dialog, &Window::dialogEnded, &loop, [&loop](int r) { loop.exit(r); });
    dialog.Dispatch(WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(object));
    dialog.show();
    dialog.activateWindow();
    dialog.setFocus();
    const int result = loop.exec();
    dialog.SetUserData(nullptr);
    return result;
}

bool IsMenuItemEnabled(HWND frame, int id) {
    if (!frame) return false;
    auto* action = frame->findChild<QAction*>(QStringLiteral("menu%1").arg(id));
    return action && action->isEnabled();
}

} // namespace fixui
