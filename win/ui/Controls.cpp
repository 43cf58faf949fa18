#include "Controls.h"

#include "Window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace fixui {
namespace {

QWidget* Find(HWND dialog, int id) {
    return dialog ? dialog->Control(id) : nullptr;
}

template <typename T> T* FindAs(HWND dialog, int id) {
    return qobject_cast<T*>(Find(dialog, id));
}

} // namespace

void SetDlgItemText(HWND dialog, int id, const QString& text) {
    QWidget* w = Find(dialog, id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
        // A text longer than the field shows from its start, as an edit
        // control shows a text it is given (the receiver's name and version
        // lead a long reply; setText would leave the view at the end).
        edit->setCursorPosition(0);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else {
            combo->setPlaceholderText(text);
            combo->setCurrentIndex(-1);
        }
    }
}

QString GetDlgItemText(HWND dialog, int id) {
    QWidget* w = Find(dialog, id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
    return {};
}

void EnableDlgItem(HWND dialog, int id, bool enabled) {
    if (QWidget* w = Find(dialog, id)) w->setEnabled(enabled);
}

bool DlgItemHasFocus(HWND dialog, int id) {
    QWidget* w = Find(dialog, id);
    return w && w->hasFocus();
}

void FocusDlgItem(HWND dialog, int id) {
    if (QWidget* w = Find(dialog, id)) w->setFocus(Qt::OtherFocusReason);
}

void SetDlgItemToolTip(HWND dialog, int id, const QString& tip) {
    if (QWidget* w = Find(dialog, id)) w->setToolTip(tip);
}

QString GetDlgItemToolTip(HWND dialog, int id) {
    QWidget* w = Find(dialog, id);
    return w ? w->toolTip() : QString();
}

bool IsDlgItemEnabled(HWND dialog, int id) {
    QWidget* w = Find(dialog, id);
    return w && w->isEnabled();
}

bool IsDlgItemVisible(HWND dialog, int id) {
    QWidget* w = Find(dialog, id);
    return w && !w->isHidden();
}

void CheckDlgButton(HWND dialog, int id, bool checked) {
    if (auto* b = FindAs<QAbstractButton>(dialog, id)) b->setChecked(checked);
}

bool IsDlgButtonChecked(HWND dialog, int id) {
    auto* b = FindAs<QAbstractButton>(dialog, id);
    return b && b->isChecked();
}

void ComboResetContent(HWND dialog, int id) {
    if (auto* c = FindAs<QComboBox>(dialog, id)) {
        c->clear();
        c->setPlaceholderText({});
    }
}

void ComboAddString(HWND dialog, int id, const QString& text) {
    auto* c = FindAs<QComboBox>(dialog, id);
    if (!c) return;
    int at = c->count();
    if (c->property("fixSorted").toBool()) {
        at = 0;
        while (at < c->count() && QString::compare(c->itemText(at), text, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    const bool wasEmpty = c->count() == 0;
    c->insertItem(at, text);
    // A list box has no selection until one is made.
    if (wasEmpty) c->setCurrentIndex(-1);
}

void ComboSetCurSel(HWND dialog, int id, int index) {
    if (auto* c = FindAs<QComboBox>(dialog, id)) c->setCurrentIndex(index);
}

int ComboGetCurSel(HWND dialog, int id) {
    auto* c = FindAs<QComboBox>(dialog, id);
    return c ? c->currentIndex() : -1;
}

int ComboGetCount(HWND dialog, int id) {
    auto* c = FindAs<QComboBox>(dialog, id);
    return c ? c->count() : 0;
}

QString ComboGetItemText(HWND dialog, int id, int index) {
    auto* c = FindAs<QComboBox>(dialog, id);
    return c && index >= 0 && index < c->count() ? c->itemText(index) : QString();
}

} // namespace fixui
