#include "propertybag.h"

namespace textvexa4 {

PropertyBag::~PropertyBag() = default;

QVariant PropertyBag::read(const QString& key, const QVariant& defaultValue) const {
    return find(key).value_or(defaultValue);
}

void PropertyBag::write(const QString& key, const QVariant& value, const QVariant& defaultValue) {
    if (value == defaultValue) {
        erase(key);
    } else {
        store(key, value);
    }
}

std::optional<QVariant> MemoryPropertyBag::find(const QString& key) const {
    const auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? std::nullopt : std::optional<QVariant>(*it);
}

void MemoryPropertyBag::store(const QString& key, const QVariant& value) {
    m_values.insert(key, value);
}

void MemoryPropertyBag::erase(const QString& key) {
    m_values.remove(key);
}

}  // namespace textvexa4
