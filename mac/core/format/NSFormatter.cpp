#include "NSFormatter.h"

#include <QMetaType>

bool NSFormatter::getObjectValue(QVariant*, const QString&, QString*) const {
    return false;
}

std::optional<float> NSFormatter::floatValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toFloat();
    default:
        return std::nullopt;
    }
}
