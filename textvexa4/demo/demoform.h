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
// The text of a hidden box (a PIN) is not written: the store is a plain file.
class DemoForm : public QWidget {
    Q_OBJECT

public:
    explicit DemoForm(QString storePath, QWidget* parent = nullptr);
    ~DemoForm() override;

    void save();
    void reload();

signals:
    // The form has closed: the program is to end, whatever window is still up. A bound
    // message shown as the focus left a box for Close would otherwise outlive the form and
    // leave the program running without a window once it is answered.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void report(const QString& text);

    std::unique_ptr<Ui::DemoForm> m_ui;
    QString m_storePath;
    textvexa4::FormPropertyStore m_store;
};
