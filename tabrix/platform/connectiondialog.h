#pragma once

#include <QDialog>
#include <QList>

#include "platform/connectionform.h"
#include "platform/prompts.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tabrix::platform {

// Picks an installed ODBC driver or data source, asks for the keys it needs (or takes a
// whole connection string), tests the connection, and gives back the connection string and
// the provider name.
class ConnectionDialog : public QDialog {
    Q_OBJECT

public:
    explicit ConnectionDialog(QWidget* parent = nullptr);

    ConnectionChoice choice() const;

public slots:
    void accept() override;

private:
    void showFieldsOfEntry();
    void rebuildConnectionString();
    void chooseFile();
    void testConnection();
    const ConnectionEntry* currentEntry() const;

    QList<ConnectionEntry> entries_;
    QComboBox* entryList_;
    QFormLayout* form_;
    QLineEdit* file_;
    QWidget* fileRow_;
    QLineEdit* server_;
    QLineEdit* port_;
    QLineEdit* database_;
    QLineEdit* user_;
    QLineEdit* password_;
    QPlainTextEdit* connectionText_;
    QLabel* testResult_;
    bool textEditedByHand_ = false;
    bool rebuilding_ = false;
};

}  // namespace tabrix::platform
