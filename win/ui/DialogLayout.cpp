#include "DialogLayout.h"

#include "GdiPainter.h"
#include "ReadingOrder.h"
#include "ResourceIds.h"
#include "Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fixui {
namespace {

constexpr const char* kTemplateHidden = "fixTemplateHidden";

// The Tab key walks the tab stops in the order they stand on screen.
void OrderTabsAsShown(Window& dialog) {
    std::vector<QWidget*> stops;
    std::vector<RECT> places;
    for (QWidget* w : dialog.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        const QRect g = w->geometry();
        stops.push_back(w);
        places.push_back(RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    }
    QWidget* previous = nullptr;
    for (std::size_t i : ReadingOrder(places)) {
        if (previous) QWidget::setTabOrder(previous, stops[i]);
        previous = stops[i];
    }
}

QWidget* MakeControl(Window& dialog, const fixres::ControlTemplate& c) {
    QWidget* parent = dialog.Client();
    const QString caption = QString::fromUtf8(c.caption);
    const WPARAM command = static_cast<WPARAM>(c.id) & 0xFFFF;
    switch (c.kind) {
    case fixres::ControlKind::Static: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case fixres::ControlKind::PushButton: {
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&dialog, command] { dialog.Dispatch(WM_COMMAND, command, 0); });
        return button;
    }
    case fixres::ControlKind::AutoCheckBox: {
        auto* box = new QCheckBox(caption, parent);
        // clicked is emitted for the user's clicks only, after the box has
        // toggled itself; a check set by the program sends no command.
        QObject::connect(box, &QCheckBox::clicked, &dialog,
                         [&dialog, command] { dialog.Dispatch(WM_COMMAND, command, 0); });
        return box;
    }
    case fixres::ControlKind::Edit:
    case fixres::ControlKind::ReadOnlyEdit: {
        auto* edit = new QLineEdit(caption, parent);
        edit->setReadOnly(c.kind == fixres::ControlKind::ReadOnlyEdit);
        return edit;
    }
    case fixres::ControlKind::DropDownList:
    case fixres::ControlKind::DropDownCombo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(c.kind == fixres::ControlKind::DropDownCombo);
        if (c.sorted) combo->setInsertPolicy(QComboBox::InsertAlphabetically);
        combo->setProperty("fixSorted", c.sorted);
        return combo;
    }
    }
    return nullptr;
}

} // namespace

void DescribeControl(QWidget& control, int dialogId, int controlId, const QString& note) {
    const fixres::ControlDescription* words = fixres::FindControlDescription(dialogId, controlId);
    if (!words) return;
    if (words->name) control.setAccessibleName(QString::fromUtf8(words->name));
    QString description = QString::fromUtf8(words->description);
    if (!note.isEmpty()) description += QStringLiteral(". ") + note;
    if (control.accessibleDescription() != description)
        control.setAccessibleDescription(description);
}

void LayOutDialog(Window& dialog, const fixres::DialogTemplate& tpl) {
    dialog.Client()->setFont(GdiPainter::PanelFont());
    dialog.Client()->resize(tpl.width * kDialogUnitX, tpl.height * kDialogUnitY);
    for (const fixres::ControlTemplate& c : tpl.controls) {
        QWidget* w = MakeControl(dialog, c);
        if (!w) continue;
        const bool combo = c.kind == fixres::ControlKind::DropDownList ||
                           c.kind == fixres::ControlKind::DropDownCombo;
        const int heightUnits = combo ? kComboHeightUnits : c.height;
        w->setGeometry(c.x * kDialogUnitX, c.y * kDialogUnitY, c.width * kDialogUnitX,
                       heightUnits * kDialogUnitY);
        w->setEnabled(!c.disabled);
        w->setVisible(!c.hidden);
        w->setProperty(kTemplateHidden, c.hidden);
        w->setFocusPolicy(c.tabStop ? Qt::StrongFocus : Qt::NoFocus);
        if (c.id != fixres::IDC_STATIC) {
            dialog.AddControl(c.id, w);
            DescribeControl(*w, tpl.id, c.id);
        }
    }
    OrderTabsAsShown(dialog);
}

void PlaceEngineeringControls(Window& dialog,
                              std::span<const fixres::ControlPlacement> placements) {
    const QList<QWidget*> children =
        dialog.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const fixres::ControlPlacement& p : placements) {
        QWidget* w = nullptr;
        if (p.id != fixres::IDC_STATIC) {
            w = dialog.Control(p.id);
        } else {
            for (QWidget* child : children) {
                auto* label = qobject_cast<QLabel*>(child);
                if (label && label->property(kTemplateHidden).toBool() &&
                    label->text() == QString::fromUtf8(p.caption))
                    w = label;
            }
        }
        if (!w) continue;
        const bool combo = qobject_cast<QComboBox*>(w) != nullptr;
        w->setGeometry(p.x * kDialogUnitX, p.y * kDialogUnitY, p.width * kDialogUnitX,
                       (combo ? kComboHeightUnits : p.height) * kDialogUnitY);
    }
    OrderTabsAsShown(dialog);
}

void ShowEngineeringControls(Window& dialog) {
    for (QWidget* w : dialog.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->property(kTemplateHidden).toBool()) w->show();
}

} // namespace fixui
