#pragma once

#include <QDialog>
#include <QList>

#include <memory>

#include "platform/connectionform.h"
#include "platform/prompts.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tabrix::platform {

// Picks a registered ODBC driver or data source, asks for the keys it needs (or takes a
// whole connection string), tests the connection, and gives back the connection string and
// the provider name. Drivers whose library is missing are listed greyed, never chosen.
class ConnectionDialog : public QDialog {
    Q_OBJECT

public:
    // File choices and messages go through the prompts given, or through Qt's own dialogs.
    explicit ConnectionDialog(QWidget* parent = nullptr, Prompts* prompts = nullptr);
    ~ConnectionDialog() override;

    ConnectionChoice choice() const;
    // Starts from that connection: its entry and the answers its string gives, or the
    // string itself where the form cannot say all it holds.
    void offer(const ConnectionChoice& offered);

public slots:
    void accept() override;

private:
    void fillEntryList();
    void showFieldsOfEntry();
    void rebuildConnectionString();
    bool chooseFile();
    void chooseNewFile();
    // Whether the choice may be tried, the user told why not: its driver must be installed,
    // and a file driver needs a database file that is there (asked for when none is named;
    // made when the user asked for a new one).
    bool readyToConnect();
    QString databaseFile() const;
    void testConnection();
    const ConnectionEntry* currentEntry() const;

    std::unique_ptr<Prompts> ownPrompts_;
    Prompts* prompts_;
    QList<ConnectionEntry> entries_;
    QComboBox* entryList_;
    QFormLayout* form_;
    QLineEdit* file_;
    QWidget* fileRow_;
    QPushButton* newFile_;
    QLineEdit* server_;
    QLineEdit* port_;
    QLineEdit* database_;
    QLineEdit* user_;
    QLineEdit* password_;
    QPlainTextEdit* connectionText_;
    QLabel* testResult_;
    QString fileToMake_;  // the new database file the user named, made when first needed
    bool textEditedByHand_ = false;
    bool rebuilding_ = false;
};

}  // namespace tabrix::platform
