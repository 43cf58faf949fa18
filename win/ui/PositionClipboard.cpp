#include "PositionClipboard.h"

#include "ResourceIds.h"
#include "Window.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace fixui {
namespace {

// Whether a text widget has a selection of its own to copy.
bool HasSelection(QObject* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->hasSelectedText();
    // An editable list takes the keys for its field, which Qt asks directly.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit() && combo->lineEdit()->hasSelectedText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return plain->textCursor().hasSelection();
    if (auto* rich = qobject_cast<QTextEdit*>(widget)) return rich->textCursor().hasSelection();
    return false;
}

// Before a key becomes a shortcut, Qt asks the focused widget whether it
// wants the key itself. A text field answers yes to Ctrl+C whether it has a
// selection or not, which would leave the window's Ctrl+C dead whenever the
// port field has the focus; a read-only view may answer no, which would take
// the key from a user copying the log. Here the answer is the selection.
class SelectionKeepsCopy final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Copy)) return false;
        if (HasSelection(watched))
            key->accept(); // the widget's own copy runs on the key press
        else
            key->ignore(); // the window's accelerator runs
        return true;
    }
};

} // namespace

QString PositionClipboardText(const fixscope::DisplayState& state,
                              fixscope::PositionFormat format) {
    if (!state.position) return {};
    return QString::fromStdString(fixscope::PositionText(*state.position, format));
}

QString GeoUriClipboardText(const fixscope::DisplayState& state,
                            std::optional<double> altitudeMetres) {
    if (!state.position) return {};
    return QString::fromStdString(fixscope::GeoUri(*state.position, altitudeMetres));
}

void CopyToClipboard(const QString& text) {
    if (text.isEmpty()) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

void LetSelectionsKeepCopy(QWidget* root) {
    if (!root) return;
    // Found by its name: the filter is a plain QObject to Qt's casts.
    const QString name = QStringLiteral("selectionKeepsCopy");
    QObject* filter = root->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new SelectionKeepsCopy(root);
        filter->setObjectName(name);
    }
    QList<QWidget*> texts;
    for (QLineEdit* w : root->findChildren<QLineEdit*>())
        texts << w;
    for (QPlainTextEdit* w : root->findChildren<QPlainTextEdit*>())
        texts << w;
    for (QTextEdit* w : root->findChildren<QTextEdit*>())
        texts << w;
    for (QComboBox* w : root->findChildren<QComboBox*>())
        texts << w;
    for (QWidget* w : texts) {
        // Installing again would only move it to the front; once is enough.
        w->removeEventFilter(filter);
        w->installEventFilter(filter);
    }
}

void AddPositionContextMenu(HWND panel, const QRect& area, HWND frame) {
    if (!panel || !frame) return;
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<Window> target(frame);
    QObject::connect(
        panel, &QWidget::customContextMenuRequested, panel,
        [panel, area, target](const QPoint& at) {
            if (!area.contains(at) || !target) return;
            auto* menu = new QMenu(panel);
            menu->setObjectName(QStringLiteral("positionMenu"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            const struct {
                const char* caption;
                int command;
                QKeySequence keys;
            } items[] = {
                {"&Copy position", fixres::IDM_COPY_POSITION, QKeySequence(Qt::CTRL | Qt::Key_C)},
                {"Copy as &geo: URI", fixres::IDM_COPY_GEO_URI,
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
            };
            for (const auto& item : items) {
                QAction* action = menu->addAction(QString::fromUtf8(item.caption));
                action->setObjectName(QStringLiteral("menu%1").arg(item.command));
                // Shown beside the item; the window's accelerator does the work.
                action->setShortcut(item.keys);
                action->setShortcutContext(Qt::WidgetShortcut);
                const auto command = static_cast<WPARAM>(item.command);
                QObject::connect(action, &QAction::triggered, menu, [target, command] {
                    if (target) target->Dispatch(WM_COMMAND, command, 0);
                });
            }
            menu->popup(panel->mapToGlobal(at));
        });
}

} // namespace fixui
