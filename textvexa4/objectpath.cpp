#include "objectpath.h"

#include <QObject>

namespace textvexa4 {

std::optional<ObjectPath> pathWithin(const QObject& root, const QObject& object) {
    ObjectPath path;
    for (const QObject* step = &object; step != &root; step = step->parent()) {
        if (step == nullptr || step->objectName().isEmpty()) {
            return std::nullopt;
        }
        path.names.prepend(step->objectName());
    }
    return path;
}

QObject* objectAt(QObject& root, const ObjectPath& path) {
    QObject* object = &root;
    for (const QString& name : path.names) {
        object = object->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
        if (object == nullptr) {
            return nullptr;
        }
    }
    return object;
}

}  // namespace textvexa4
