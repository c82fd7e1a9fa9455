#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "textvexa4global.h"

namespace textvexa4 {

// Where a control keeps its properties between sessions: values by key, each read with a default
// and left out when it equals the default it is written with.
class TEXTVEXA4_EXPORT PropertyBag {
public:
    virtual ~PropertyBag();

    // The stored value of key, or defaultValue when none is stored.
    QVariant read(const QString& key, const QVariant& defaultValue = {}) const;
    // Stores value under key; a value equal to defaultValue is not stored, and an older value
    // under the key is dropped, so that reading gives the default back.
    void write(const QString& key, const QVariant& value, const QVariant& defaultValue = {});

protected:
    PropertyBag() = default;
    PropertyBag(const PropertyBag&) = default;
    PropertyBag& operator=(const PropertyBag&) = default;

    virtual std::optional<QVariant> find(const QString& key) const = 0;
    virtual void store(const QString& key, const QVariant& value) = 0;
    virtual void erase(const QString& key) = 0;
};

// A property bag held in memory.
class TEXTVEXA4_EXPORT MemoryPropertyBag : public PropertyBag {
public:
    MemoryPropertyBag() = default;
    explicit MemoryPropertyBag(QVariantMap values) : m_values(std::move(values)) {}
    MemoryPropertyBag(const MemoryPropertyBag&) = default;
    MemoryPropertyBag& operator=(const MemoryPropertyBag&) = default;

    const QVariantMap& values() const { return m_values; }
    QStringList keys() const { return m_values.keys(); }

protected:
    std::optional<QVariant> find(const QString& key) const override;
    void store(const QString& key, const QVariant& value) override;
    void erase(const QString& key) override;

private:
    QVariantMap m_values;
};

}  // namespace textvexa4
