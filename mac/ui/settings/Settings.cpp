#include "Settings.h"

#include "Alert.h"
#include "PreferencesStore.h"

#include <memory>

namespace {

const QString kCorruptKey = QStringLiteral("NSCorruptSettings");
const QString kNotSavedKey = QStringLiteral("NSSettingsNotSaved");

// A failed save is reported once per reading of the settings: quitting after
// Helmaro started, or a second quit, does not ask the user again.
bool& saveFailureReported() {
    static bool reported = false;
    return reported;
}

std::unique_ptr<PreferencesStore>& storeSlot() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

PreferencesStore& store() {
    std::unique_ptr<PreferencesStore>& slot = storeSlot();
    if (!slot) {
        slot = std::make_unique<PreferencesStore>(PreferencesStore::defaultPath());
        // A damaged file is reported once; every setting then keeps its default.
        if (slot->load() == PreferencesStore::LoadResult::Corrupt)
            Alert::showMessageWithKey(kCorruptKey);
    }
    return *slot;
}

bool hasType(const QJsonValue& value, Settings::Type type) {
    return type == Settings::Type::String ? value.isString() : value.isDouble();
}

} // namespace

void Settings::setItem(const QString& key, const QJsonValue& value) {
    if (key.isEmpty() || value.isUndefined() || value.isNull()) return;
    store().setValue(key, value);
}

std::optional<QJsonValue> Settings::item(const QString& key, Type expected) {
    const QJsonValue value = store().value(key);
    if (value.isUndefined()) return std::nullopt;
    if (hasType(value, expected)) return value;
    Alert::showMessageWithKey(kCorruptKey);
    return std::nullopt;
}

bool Settings::save() {
    PreferencesStore& preferences = store();
    if (preferences.save()) return true;
    if (!saveFailureReported()) {
        saveFailureReported() = true;
        if (const auto text = Alert::localizedStringWithKey(kNotSavedKey))
            Alert::showMessage(text->arg(preferences.path(), preferences.saveError()));
    }
    return false;
}

void Settings::reload() {
    storeSlot().reset();
    saveFailureReported() = false;
}

QString Settings::path() {
    return store().path();
}
