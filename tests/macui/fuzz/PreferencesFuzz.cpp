// Any bytes as a preferences file: the reader must either give one JSON object
// or refuse, never crash; what it accepts must read back after a write.
#include "PreferencesStore.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QJsonObject> object = PreferencesStore::parse(bytes);
    if (object) {
        const std::optional<QJsonObject> again =
            PreferencesStore::parse(QJsonDocument(*object).toJson(QJsonDocument::Compact));
        if (!again) __builtin_trap();
    }
    return 0;
}
