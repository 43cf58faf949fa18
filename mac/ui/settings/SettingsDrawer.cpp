#include "SettingsDrawer.h"

#include "ui_settings.h"

SettingsDrawer::SettingsDrawer(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SettingsDrawer>()) {
    ui_->setupUi(this);
    setVisible(false);
    // Only a choice the user makes asks for a reconnection, not the selections
    // the controller makes while it restores the stored settings.
    connect(ui_->portComboBox, &QComboBox::activated, this, &SettingsDrawer::selectionChanged);
    connect(ui_->rateComboBox, &QComboBox::activated, this, &SettingsDrawer::selectionChanged);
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
