#include "SettingsDrawer.h"

#include "ui_settings.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Home and End choose the first and last port, as in a list that takes no
// typing, while the field shows a listed port or nothing; in a port being
// typed they move the cursor.
class PortListKeys : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo || event->type() != QEvent::KeyPress || combo->count() == 0) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::NoModifier ||
            (key->key() != Qt::Key_Home && key->key() != Qt::Key_End))
            return false;
        const QString shown = combo->currentText();
        if (!shown.isEmpty() && combo->findText(shown, Qt::MatchExactly) < 0) return false;
        const int index = key->key() == Qt::Key_Home ? 0 : combo->count() - 1;
        combo->setCurrentIndex(index);
        emit combo->activated(index); // the user's choice
        return true;
    }
};

} // namespace

SettingsDrawer::SettingsDrawer(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SettingsDrawer>()) {
    ui_->setupUi(this);
    setVisible(false);
    // Only a choice the user makes asks for a reconnection, not the selections
    // the controller makes while it restores the stored settings.
    connect(ui_->portComboBox, &QComboBox::activated, this, &SettingsDrawer::selectionChanged);
    connect(ui_->rateComboBox, &QComboBox::activated, this, &SettingsDrawer::selectionChanged);
    // A typed port (a device path, gpsd://..., tcp://...) is the user's choice
    // when Return is pressed in the field; a listed one typed out is chosen.
    ui_->portComboBox->installEventFilter(new PortListKeys(ui_->portComboBox));
    if (QLineEdit* field = ui_->portComboBox->lineEdit()) {
        connect(field, &QLineEdit::returnPressed, this, [this] {
            QComboBox* ports = ui_->portComboBox;
            const QString typed = ports->currentText().trimmed();
            const int listed = ports->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (listed >= 0) ports->setCurrentIndex(listed);
            if (!typed.isEmpty()) emit selectionChanged();
        });
    }
}

SettingsDrawer::~SettingsDrawer() = default;

QComboBox* SettingsDrawer::typeComboBox() const {
    return ui_->typeComboBox;
}
QComboBox* SettingsDrawer::rateComboBox() const {
    return ui_->rateComboBox;
}
QComboBox* SettingsDrawer::portComboBox() const {
    return ui_->portComboBox;
}
QComboBox* SettingsDrawer::unitsComboBox() const {
    return ui_->unitsComboBox;
}
QComboBox* SettingsDrawer::positionFormatComboBox() const {
    return ui_->positionFormatComboBox;
}

void SettingsDrawer::open() {
    const bool was = isOpen();
    show();
    if (!was) emit openChanged(true);
}

void SettingsDrawer::close() {
    const bool was = isOpen();
    hide();
    if (was) emit openChanged(false);
}
