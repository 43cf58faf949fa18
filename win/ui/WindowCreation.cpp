#include "WindowCreation.h"

#include "DialogLayout.h"
#include "ResourceImages.h"
#include "ResourceTables.h"
#include "Window.h"
#include "WindowFit.h"

#include <QAction>
#include <QActionGroup>
#include <QEventLoop>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <string>

namespace fixui {
// A window larger than its screen's free area (large fonts or a scale factor
// on a small screen) is cut to that area and its client area scrolls; one
// that fits is left exactly as it is, and so is one that scrolls already.
void FitToScreen(HWND frame) {
    const QScreen* screen = frame->screen();
    if (!screen) return;
    auto* layout = frame->layout();
    QWidget* client = frame->Client();
    if (client->parentWidget() != frame) return; // in its scroll area already
    const int menuHeight = layout->menuBar() ? layout->menuBar()->sizeHint().height() : 0;
    const QSize wanted(client->width(), client->height() + menuHeight);
    // The window manager's frame is known only once the window is shown: until
    // then a caption and two borders of the style's size are allowed for.
    const QStyle* style = frame->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const QSize decoration(2 * border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border);
    const QRect available = screen->availableGeometry();
    const WindowFit fit = FitWindow(wanted, available.size(), decoration,
                                    style->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (!fit.scrolls) return;

    layout->removeWidget(client);
    auto* scroll = new QScrollArea(frame);
    scroll->setObjectName(QStringLiteral("clientScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(client); // keeps its fixed size; the view scrolls over it
    layout->addWidget(scroll);
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    frame->setFixedSize(fit.size);
    frame->move(available.topLeft());
}

HWND CreateMainWindow(const QString& title, int menuId, int acceleratorsId, CWnd* object) {
    auto* frame = new Window(WndProcThunk, nullptr, true);
    frame->setWindowTitle(title);
    frame->setWindowIcon(fixres::ProgramIcon());

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menuBar = new QMenuBar(frame);
    menuBar->setNativeMenuBar(false);
    std::map<std::string, QMenu*> popups;
    std::map<std::string, QActionGroup*> groups;
    QAction* firstOfBar = nullptr;
    // The drop-down menu or submenu named `path` ("&View/&Position format"),
    // made with the menus above it when it is new.
    const std::function<QMenu*(const std::string&)> popupOf = [&](const std::string& path) {
        QMenu*& popup = popups[path];
        if (popup) return popup;
        const std::size_t slash = path.rfind('/');
        const QString caption = QString::fromStdString(path.substr(slash + 1));
        if (slash == std::string::npos) {
            popup = new QMenu(caption, menuBar);
            menuBar->insertMenu(firstOfBar, popup);
        } else {
            QMenu* parent = popupOf(path.substr(0, slash));
            popup = new QMenu(caption, parent);
            parent->addMenu(popup);
        }
        popup->setObjectName(QStringLiteral("popup") +
                             QString::fromStdString(path).remove(u'&').remove(u'/').remove(u' '));
        return popup;
    };
    for (const fixres::MenuItemTemplate& item : fixres::MenuBar(menuId)) {
        QAction* action = nullptr;
        if (item.popup) {
            action = popupOf(item.popup)->addAction(QString::fromUtf8(item.caption));
            if (item.radioGroup) {
                QActionGroup*& group = groups[item.radioGroup];
                if (!group) {
                    group = new QActionGroup(frame);
                    group->setExclusive(true);
                }
                action->setCheckable(true);
                group->addAction(action);
            }
        } else {
            action = menuBar->addAction(QString::fromUtf8(item.caption));
            if (!firstOfBar) firstOfBar = action;
        }
        if (item.description) action->setStatusTip(QString::fromUtf8(item.description));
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
        const QKeyCombination keys =
            acc.shift ? Qt::CTRL | Qt::SHIFT | Qt::Key(acc.key) : Qt::CTRL | Qt::Key(acc.key);
        auto* shortcut = new QShortcut(QKeySequence(keys), frame);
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
    // After WM_CREATE: the engineering controls make the client area taller.
    FitToScreen(frame);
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

void CheckMenuRadioItem(HWND frame, int id) {
    if (!frame) return;
    auto* action = frame->findChild<QAction*>(QStringLiteral("menu%1").arg(id));
    if (action && action->isCheckable()) action->setChecked(true);
}

bool IsMenuItemChecked(HWND frame, int id) {
    if (!frame) return false;
    auto* action = frame->findChild<QAction*>(QStringLiteral("menu%1").arg(id));
    return action && action->isChecked();
}

bool IsMenuItemEnabled(HWND frame, int id) {
    if (!frame) return false;
    auto* action = frame->findChild<QAction*>(QStringLiteral("menu%1").arg(id));
    return action && action->isEnabled();
}

} // namespace fixui
