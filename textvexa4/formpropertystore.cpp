#include "formpropertystore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QWidget>

#include "objectpath.h"
#include "propertyjson.h"
#include "vexatextbox.h"

namespace textvexa4 {
namespace {

const QString kFormatKey = QStringLiteral("format");
const QString kFormatName = QStringLiteral("TextVexa4 property store");
const QString kVersionKey = QStringLiteral("version");
const QString kControlsKey = QStringLiteral("controls");
constexpr int kVersion = 1;

bool fail(QString* error, const QString& message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

QJsonObject bagToJson(const MemoryPropertyBag& bag) {
    QJsonObject json;
    const QVariantMap& values = bag.values();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (const auto value = propertyToJson(it.value())) {
            json.insert(it.key(), *value);
        }
    }
    return json;
}

// The values with each reference to the form or to an object in it turned into its path.
QVariantMap withObjectPaths(QVariantMap values, const QWidget& form) {
    for (QVariant& value : values) {
        if (value.typeId() != QMetaType::QObjectStar) {
            continue;
        }
        const auto* object = value.value<QObject*>();
        if (object == nullptr) {
            continue;
        }
        if (const auto path = pathWithin(form, *object)) {
            value = QVariant::fromValue(*path);
        }
    }
    return values;
}

// The values with each path turned into the object it leads to in the form; a path that leads
// nowhere is dropped, so that the property reads as unset.
QVariantMap withObjectsFound(QVariantMap values, QWidget& form) {
    for (auto it = values.begin(); it != values.end();) {
        if (it->metaType() != QMetaType::fromType<ObjectPath>()) {
            ++it;
        } else if (QObject* object = objectAt(form, it->value<ObjectPath>())) {
            *it = QVariant::fromValue(object);
            ++it;
        } else {
            it = values.erase(it);
        }
    }
    return values;
}

}  // namespace

MemoryPropertyBag& FormPropertyStore::bag(const QString& controlName) {
    return m_bags[controlName];
}

const MemoryPropertyBag* FormPropertyStore::findBag(const QString& controlName) const {
    const auto it = m_bags.find(controlName);
    return it == m_bags.end() ? nullptr : &it->second;
}

QStringList FormPropertyStore::controlNames() const {
    QStringList names;
    for (const auto& entry : m_bags) {
        names.append(entry.first);
    }
    return names;
}

void FormPropertyStore::writeControls(const QWidget& form) {
    for (const VexaTextBox* box : form.findChildren<VexaTextBox*>()) {
        if (box->objectName().isEmpty()) {
            continue;
        }
        MemoryPropertyBag fresh;
        box->writeProperties(fresh);
        m_bags[box->objectName()] = MemoryPropertyBag(withObjectPaths(fresh.values(), form));
    }
}

void FormPropertyStore::readControls(QWidget& form) const {
    for (VexaTextBox* box : form.findChildren<VexaTextBox*>()) {
        if (const MemoryPropertyBag* stored = findBag(box->objectName())) {
            box->readProperties(MemoryPropertyBag(withObjectsFound(stored->values(), form)));
        }
    }
}

bool FormPropertyStore::saveToFile(const QString& path, QString* error) const {
    QJsonObject controls;
    for (const auto& [name, stored] : m_bags) {
        controls.insert(name, bagToJson(stored));
    }
    const QJsonObject root{
        {kFormatKey, kFormatName}, {kVersionKey, kVersion}, {kControlsKey, controls}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    file.write(QJsonDocument(root).toJson());
    if (!file.commit()) {
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    return true;
}

bool FormPropertyStore::loadFromFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(error, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (document.isNull()) {
        return fail(error, QStringLiteral("%1 is not a property store: %2 at offset %3")
                               .arg(path, parseError.errorString())
                               .arg(parseError.offset));
    }
    const QJsonObject root = document.object();
    if (root.value(kFormatKey).toString() != kFormatName || !root.value(kControlsKey).isObject()) {
        return fail(error, QStringLiteral("%1 is not a property store").arg(path));
    }
    if (root.value(kVersionKey).toInt() != kVersion) {
        return fail(error,
                    QStringLiteral("%1 is a property store of version %2; version %3 is read")
                        .arg(path, root.value(kVersionKey).toVariant().toString())
                        .arg(kVersion));
    }
    std::map<QString, MemoryPropertyBag> loaded;
    const QJsonObject controls = root.value(kControlsKey).toObject();
    for (auto control = controls.begin(); control != controls.end(); ++control) {
        if (!control->isObject()) {
            return fail(error, QStringLiteral("%1: the properties of \"%2\" are not an object")
                                   .arg(path, control.key()));
        }
        QVariantMap values;
        const QJsonObject properties = control->toObject();
        for (auto property = properties.begin(); property != properties.end(); ++property) {
            const auto value = propertyFromJson(*property);
            if (!value) {
                return fail(error,
                            QStringLiteral("%1: property \"%2\" of \"%3\" has an unreadable value")
                                .arg(path, property.key(), control.key()));
            }
            values.insert(property.key(), *value);
        }
        loaded.emplace(control.key(), MemoryPropertyBag(values));
    }
    m_bags = std::move(loaded);
    return true;
}

}  // namespace textvexa4
