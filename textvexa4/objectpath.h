#pragma once

#include <QStringList>

#include <optional>

class QObject;

namespace textvexa4 {

// Names an object by the object names that lead to it from a root object, each a direct child of
// the one before; no names stand for the root itself. Unlike a pointer, a path can be saved and
// followed again in a root built later.
struct ObjectPath {
    QStringList names;

    bool operator==(const ObjectPath&) const = default;
};

// The path from root down to object; nothing when object is neither root nor below it, or when
// an object on the way has no name.
std::optional<ObjectPath> pathWithin(const QObject& root, const QObject& object);
// The object the path leads to from root, or null when there is none.
QObject* objectAt(QObject& root, const ObjectPath& path);

}  // namespace textvexa4
