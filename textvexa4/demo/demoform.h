#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "formpropertystore.h"

namespace Ui {
class DemoForm;
}

// A data-entry form with a VexaTextBox of each data type and format. Save writes the fields'
// properties to a store file, Reload reads them back; the file is read at start when it exists.
class DemoForm : public QWidget {
    Q_OBJECT

public:
    explicit DemoForm(QString storePath, QWidget* parent = nullptr);
    ~DemoForm() override;

private:
    void save();
    void reload();
    void report(const QString& text);

    std::unique_ptr<Ui::DemoForm> m_ui;
    QString m_storePath;
    textvexa4::FormPropertyStore m_store;
};
