#include "Settings.h"

#include "Alert.h"
#include "PreferencesStore.h"

#include <QJsonArray>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString kCorruptKey = QStringLiteral("NSCorruptSettings");
const QString kNotSavedKey = QStringLiteral("NSSettingsNotSaved");

// A failed save is reported once per reading of the settings: quitting after
// Helmaro started, or a second quit, does not ask the user again.
bool& saveFailureReported() {
    static bool reported = false;
    return reported;
}

// A damaged file is reported once per reading of the settings, whether it is
// not one JSON object or holds keys of the wrong type, and however many.
bool& damageReported() {
    static bool reported = false;
    return reported;
}

void reportDamage() {
    if (std::exchange(damageReported(), true)) return;
    Alert::showMessageWithKey(kCorruptKey);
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
        if (slot->load() == PreferencesStore::LoadResult::Corrupt) reportDamage();
    }
    return *slot;
}

bool hasType(const QJsonValue& value, Settings::Type type) {
    switch (type) {
    case Settings::Type::String:
        return value.isString();
    case Settings::Type::Number:
        return value.isDouble();
    case Settings::Type::StringList: {
        if (!value.isArray()) return false;
        const QJsonArray items = value.toArray();
        return std::all_of(items.begin(), items.end(),
                           [](const QJsonValue& item) { return item.isString(); });
    }
    }
    return false;
}

} // namespace

void Settings::setItem(const QString& key, const QJsonValue& value) {
    if (key.isEmpty() || value.isUndefined() || value.isNull()) return;
    store().setValue(key, value);
}

std::optional<QJsonValue> Settings::item(const QString& key, Type expected) {
    PreferencesStore& preferences = store();
    const QJsonValue value = preferences.value(key);
    if (value.isUndefined()) return std::nullopt;
    if (hasType(value, expected)) return value;
    // The program goes on with its default; the wrong value is forgotten, so
    // the next save writes the value in use (or none) and the file is
    // reported no more.
    preferences.removeValue(key);
    reportDamage();
    return std::nullopt;
}

bool Settings::save() {
    return save([](const QString& message) { Alert::showMessage(message); });
}

bool Settings::save(const std::function<void(const QString&)>& log) {
    PreferencesStore& preferences = store();
    if (preferences.save()) return true;
    if (!std::exchange(saveFailureReported(), true)) {
        if (const auto text = Alert::localizedStringWithKey(kNotSavedKey))
            log(text->arg(preferences.path(), preferences.saveError()));
    }
    return false;
}

void Settings::reload() {
    storeSlot().reset();
    saveFailureReported() = false;
    damageReported() = false;
}

QString Settings::path() {
    return store().path();
}
