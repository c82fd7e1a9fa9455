#include "platform/connectiondialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "db/connection.h"
#include "db/connectionstring.h"
#include "db/odbcsources.h"

namespace tabrix::platform {

namespace {

// Only the entry is remembered: never a password, nor the rest of what was typed.
const QString kLastEntryKey = QStringLiteral("ConnectionDialog/Entry");

QSettings settings() {
    return QSettings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix"));
}

}  // namespace

ConnectionDialog::ConnectionDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Connect to a database"));
    QList<QPair<QString, QString>> sources;
    for (const db::DataSourceInfo& source : db::dataSources()) {
        sources.append({source.name, source.driver});
    }
    entries_ = connectionEntries(db::installedDrivers(), sources);

    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout();
    layout->addLayout(form_);

    entryList_ = new QComboBox(this);
    for (const ConnectionEntry& entry : entries_) {
        entryList_->addItem(entry.label);
    }
    entryList_->setCurrentIndex(entryToOffer(entries_, settings().value(kLastEntryKey).toString()));
    form_->addRow(QStringLiteral("Connect &through"), entryList_);

    fileRow_ = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(fileRow_);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    file_ = new QLineEdit(fileRow_);
    auto* browse = new QPushButton(QStringLiteral("&Choose..."), fileRow_);
    fileLayout->addWidget(file_);
    fileLayout->addWidget(browse);
    // The row keeps its height when rows around it come and go.
    fileRow_->setObjectName(QStringLiteral("fileRow"));
    fileRow_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form_->addRow(QStringLiteral("Database &file"), fileRow_);

    server_ = new QLineEdit(this);
    port_ = new QLineEdit(this);
    database_ = new QLineEdit(this);
    user_ = new QLineEdit(this);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    form_->addRow(QStringLiteral("&Server"), server_);
    form_->addRow(QStringLiteral("P&ort"), port_);
    form_->addRow(QStringLiteral("&Database"), database_);
    form_->addRow(QStringLiteral("&User"), user_);
    form_->addRow(QStringLiteral("&Password"), password_);

    connectionText_ = new QPlainTextEdit(this);
    connectionText_->setTabChangesFocus(true);
    connectionText_->setMaximumHeight(connectionText_->fontMetrics().lineSpacing() * 4);
    connectionText_->setToolTip(QStringLiteral(
        "The connection string, without the password typed above; edit it to connect with "
        "keys the form does not ask for"));
    form_->addRow(QStringLiteral("Connection &string"), connectionText_);

    auto* testRow = new QHBoxLayout();
    auto* test = new QPushButton(QStringLiteral("&Test"), this);
    testResult_ = new QLabel(this);
    testResult_->setWordWrap(true);
    testResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    testRow->addWidget(test);
    testRow->addWidget(testResult_, 1);
    layout->addLayout(testRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(test, &QPushButton::clicked, this, &ConnectionDialog::testConnection);
    connect(browse, &QPushButton::clicked, this, &ConnectionDialog::chooseFile);
    connect(entryList_, &QComboBox::currentIndexChanged, this, [this] {
        textEditedByHand_ = false;
        showFieldsOfEntry();
    });
    for (QLineEdit* field : {file_, server_, port_, database_, user_}) {
        connect(field, &QLineEdit::textEdited, this, [this] {
            textEditedByHand_ = false;
            rebuildConnectionString();
        });
    }
    connect(connectionText_, &QPlainTextEdit::textChanged, this, [this] {
        if (!rebuilding_) {
            textEditedByHand_ = true;
        }
    });
    showFieldsOfEntry();
    resize(560, sizeHint().height());
}

const ConnectionEntry* ConnectionDialog::currentEntry() const {
    const int index = entryList_->currentIndex();
    return index >= 0 && index < entries_.size() ? &entries_.at(index) : nullptr;
}

void ConnectionDialog::showFieldsOfEntry() {
    const ConnectionEntry* entry = currentEntry();
    const auto kind = entry != nullptr ? entry->kind : ConnectionEntry::Kind::ServerDriver;
    const bool isFile = kind == ConnectionEntry::Kind::FileDriver;
    const bool isServer = kind == ConnectionEntry::Kind::ServerDriver;
    form_->setRowVisible(fileRow_, isFile);
    form_->setRowVisible(server_, isServer);
    form_->setRowVisible(port_, isServer);
    form_->setRowVisible(database_, isServer);
    rebuildConnectionString();
    // Fewer rows make the dialog shorter, not the rows taller.
    layout()->activate();
    resize(width(), sizeHint().height());
}

void ConnectionDialog::rebuildConnectionString() {
    const ConnectionEntry* entry = currentEntry();
    if (entry == nullptr || textEditedByHand_) {
        return;
    }
    ConnectionFields fields;
    fields.file = file_->text();
    fields.server = server_->text();
    fields.port = port_->text();
    fields.database = database_->text();
    fields.user = user_->text();
    rebuilding_ = true;
    connectionText_->setPlainText(connectionString(*entry, fields));
    rebuilding_ = false;
}

void ConnectionDialog::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Database file"), file_->text(),
        QStringLiteral("Database files (*.mdb *.accdb *.db *.sqlite *.sqlite3);;All files (*)"));
    if (!path.isEmpty()) {
        file_->setText(path);
        textEditedByHand_ = false;
        rebuildConnectionString();
    }
}

void ConnectionDialog::accept() {
    if (const ConnectionEntry* entry = currentEntry()) {
        settings().setValue(kLastEntryKey, entry->label);
    }
    QDialog::accept();
}

ConnectionChoice ConnectionDialog::choice() const {
    ConnectionChoice choice;
    choice.connectionString = connectionText_->toPlainText().trimmed();
    if (!password_->text().isEmpty()) {
        if (!choice.connectionString.isEmpty() &&
            !choice.connectionString.endsWith(QLatin1Char(';'))) {
            choice.connectionString += QLatin1Char(';');
        }
        choice.connectionString += QStringLiteral("PWD=") + db::connectionValue(password_->text());
    }
    const ConnectionEntry* entry = currentEntry();
    choice.providerName = entry != nullptr ? entry->providerName : QString();
    return choice;
}

void ConnectionDialog::testConnection() {
    testResult_->setText(QStringLiteral("Connecting..."));
    testResult_->repaint();
    db::DbError error;
    const auto connection = db::Connection::open(choice().connectionString, &error);
    if (!connection) {
        testResult_->setText(error.message);
        return;
    }
    testResult_->setText(QStringLiteral("Connected to ") + connection->dbmsName() +
                         QStringLiteral(" through ") + connection->driverName() + QLatin1Char('.'));
}

}  // namespace tabrix::platform
