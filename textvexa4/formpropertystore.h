#pragma once

#include <QString>
#include <QStringList>

#include <map>

#include "propertybag.h"
#include "textvexa4global.h"

class QWidget;

namespace textvexa4 {

// The saved properties of a form's controls: one bag per control, by object name, kept in a file.
// The file is JSON; texts, numbers, Booleans, fonts and pictures are kept. A reference to the form
// or to an object in it is kept as the object names that lead to it from the form, and found
// again in the form that readControls loads. References to other objects, or to an object that
// has no name or lies below one, live only as long as the process and are left out of the file.
class TEXTVEXA4_EXPORT FormPropertyStore {
public:
    // The bag of a control, created empty when there is none.
    MemoryPropertyBag& bag(const QString& controlName);
    // The bag of a control, or null when there is none.
    const MemoryPropertyBag* findBag(const QString& controlName) const;
    QStringList controlNames() const;

    // Every VexaTextBox on the form that has an object name writes its properties into a fresh bag.
    void writeControls(const QWidget& form);
    // Every VexaTextBox on the form that has a bag reads its properties from it.
    void readControls(QWidget& form) const;

    // On failure both return false, say why in error and leave the store and the file as they were.
    bool saveToFile(const QString& path, QString* error = nullptr) const;
    bool loadFromFile(const QString& path, QString* error = nullptr);

private:
    std::map<QString, MemoryPropertyBag> m_bags;
};

}  // namespace textvexa4
