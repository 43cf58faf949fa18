#pragma once
// What a screen reader would meet without words in a window. Every control a
// user can reach or read (a widget that takes the keyboard focus, a button,
// box, list or edit field) and every picture (a label showing an image, a
// widget that paints a view of its own and has nothing inside it) must have
// an accessible name and an accessible description; every entry of a menu
// bar or menu must have a name. The texts are read the way assistive
// technology reads them, through the interfaces Qt's accessibility builds.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <set>

namespace fixtest {

struct AccessibleWalk {
    std::set<const QObject*> checked; // every control, picture and menu entry looked at
    QStringList gaps;                 // one line for each that lacks words
};

namespace accessible_detail {

inline QString Lacking(const QObject* o, const QString& shown, bool noName, bool noDescription) {
    QStringList lacks;
    if (noName) lacks << QStringLiteral("name");
    if (noDescription) lacks << QStringLiteral("description");
    return QStringLiteral("%1 '%2' showing \"%3\": no %4")
        .arg(QString::fromLatin1(o->metaObject()->className()), o->objectName(), shown,
             lacks.join(QStringLiteral(" and ")));
}

inline bool ControlRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
        return true;
    default:
        return false;
    }
}

inline bool Control(const QWidget* w, const QAccessibleInterface* face) {
    return (w->focusPolicy() != Qt::NoFocus && !w->focusProxy()) || ControlRole(face->role());
}

// A picture: an image label, or a widget drawing a view of its own (no child
// widgets, Qt's plain widget interface: nothing in it says what it shows).
inline bool Picture(const QWidget* w, const QAccessibleInterface* face) {
    if (face->role() == QAccessible::Graphic) return true;
    return face->role() == QAccessible::Client && !w->isWindow() &&
           w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

// A piece of a control (a scroll area's viewport, a combo box's edit field)
// is announced as that control.
inline bool PieceOfControl(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(p));
        if (face && Control(p, face)) return true;
    }
    return false;
}

// Menu entries are no widgets: their interfaces are reached through the
// accessible tree of the menu bar and its menus. Qt's menu entries carry no
// description of their own (neither the action's status tip, tool tip nor
// "what's this" reaches one), so an entry needs its name only.
inline void WalkMenu(QAccessibleInterface* face, AccessibleWalk& walk, int depth = 0) {
    if (!face || depth > 8) return;
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (!child) continue;
        if (child->role() == QAccessible::MenuItem) {
            walk.checked.insert(child->object());
            if (child->text(QAccessible::Name).trimmed().isEmpty())
                walk.gaps << Lacking(child->object(), QString(), true, false);
        }
        WalkMenu(child, walk, depth + 1);
    }
}

} // namespace accessible_detail

// Every shown control, picture and menu entry of `top` and of the windows it
// owns (drawers, panels). Only what is shown counts: open the drawers and show
// the optional controls first.
inline AccessibleWalk WalkAccessibleTexts(QWidget* top) {
    using namespace accessible_detail;
    AccessibleWalk walk;
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
        if (!w->isVisible()) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (!face) continue;
        if (qobject_cast<QMenuBar*>(w)) {
            WalkMenu(face, walk);
            continue;
        }
        if (!(Control(w, face) || Picture(w, face)) || PieceOfControl(w)) continue;
        walk.checked.insert(w);
        const bool noName = face->text(QAccessible::Name).trimmed().isEmpty();
        const bool noDescription = face->text(QAccessible::Description).trimmed().isEmpty();
        if (noName || noDescription)
            walk.gaps << Lacking(
                w, noName ? face->text(QAccessible::Value) : face->text(QAccessible::Name), noName,
                noDescription);
    }
    return walk;
}

} // namespace fixtest
