/*
 * Builds the connection dialog's form and keeps the connection-string box in step with it: each
 * field edit, file choice or change of entry rebuilds the text through connectionString. Typing in
 * the box sets textEditedByHand_, which stops rebuilding until a field, a file choice or an entry
 * change clears it. showFieldsOfEntry hides the rows the chosen entry's kind does not use and
 * shrinks the dialog to fit. OK and Test both pass through readyToConnect, which may ask for a
 * file or make the new one named earlier. choice then appends the typed password, so the password
 * is never written into the box by the form.
 */
#include "platform/connectiondialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "db/connection.h"
#include "db/connectionstring.h"
#include "db/odbcsources.h"
#include "platform/appsettings.h"
#include "platform/qtprompts.h"

namespace tabrix::platform {

namespace {

// Only the entry and its database file are remembered: never a password, nor the rest of
// what was typed.
const QString kLastEntryKey = QStringLiteral("ConnectionDialog/Entry");
const QString kLastFileKey = QStringLiteral("ConnectionDialog/File");

// Wraps a path in double quotes for messages, so a path with spaces or an empty one still reads
// plainly.
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The first filter follows the entry: SQLite extensions when the driver makes new files (its
// fileKey is "Database"), Access ones otherwise; the catch-all comes second so any file can still
// be picked.
QStringList fileFilters(const ConnectionEntry& entry) {
    return {entry.makesNewFiles() ? QStringLiteral("SQLite files (*.db *.sqlite *.sqlite3)")
                                  : QStringLiteral("Access files (*.mdb *.accdb)"),
            QStringLiteral("All files (*)")};
}

}  // namespace

// ownPrompts_ is declared before prompts_, so it is built first and prompts_ may point into it;
// when the caller passes a Prompts, ownPrompts_ stays null and the caller keeps ownership.
ConnectionDialog::ConnectionDialog(QWidget* parent, Prompts* prompts)
    : QDialog(parent),
      ownPrompts_(prompts == nullptr ? std::make_unique<QtPrompts>(this) : nullptr),
      prompts_(prompts != nullptr ? prompts : ownPrompts_.get()) {
    setWindowTitle(QStringLiteral("Connect to a database"));
    // entries_ must be filled before fillEntryList, which adds one combo row per entry, so the row
    // index and the entry index stay equal.
    entries_ = connectionEntries(db::registeredDrivers(), db::dataSources());

    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout();
    layout->addLayout(form_);

    entryList_ = new QComboBox(this);
    // The current index is set here, before currentIndexChanged is connected below, so no handler
    // runs yet; the call to showFieldsOfEntry at the end does the first layout.
    fillEntryList();
    form_->addRow(QStringLiteral("Connect &through"), entryList_);

    fileRow_ = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(fileRow_);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    file_ = new QLineEdit(fileRow_);
    file_->setObjectName(QStringLiteral("file"));
    auto* browse = new QPushButton(QStringLiteral("&Choose..."), fileRow_);
    newFile_ = new QPushButton(QStringLiteral("&New..."), fileRow_);
    newFile_->setObjectName(QStringLiteral("newFile"));
    newFile_->setToolTip(QStringLiteral("Name a new, empty database file"));
    fileLayout->addWidget(file_);
    fileLayout->addWidget(browse);
    fileLayout->addWidget(newFile_);
    // The row keeps its height when rows around it come and go.
    fileRow_->setObjectName(QStringLiteral("fileRow"));
    fileRow_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form_->addRow(QStringLiteral("Database &file"), fileRow_);
    // A remembered file that is no longer there is not put back, so a stale path never seeds the
    // string.
    const QString lastFile = appSettings().value(kLastFileKey).toString();
    if (QFileInfo(lastFile).isFile()) {
        file_->setText(lastFile);
    }

    server_ = new QLineEdit(this);
    server_->setPlaceholderText(QStringLiteral("localhost"));
    port_ = new QLineEdit(this);
    database_ = new QLineEdit(this);
    user_ = new QLineEdit(this);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    server_->setObjectName(QStringLiteral("server"));
    port_->setObjectName(QStringLiteral("port"));
    database_->setObjectName(QStringLiteral("database"));
    user_->setObjectName(QStringLiteral("user"));
    password_->setObjectName(QStringLiteral("password"));
    form_->addRow(QStringLiteral("&Server"), server_);
    form_->addRow(QStringLiteral("P&ort"), port_);
    form_->addRow(QStringLiteral("&Database"), database_);
    form_->addRow(QStringLiteral("&User"), user_);
    form_->addRow(QStringLiteral("&Password"), password_);

    connectionText_ = new QPlainTextEdit(this);
    connectionText_->setObjectName(QStringLiteral("connectionString"));
    connectionText_->setTabChangesFocus(true);
    // Caps the box at four text lines; longer strings scroll.
    connectionText_->setMaximumHeight(connectionText_->fontMetrics().lineSpacing() * 4);
    connectionText_->setToolTip(QStringLiteral(
        "The connection string, without the password typed above; edit it to connect with "
        "keys the form does not ask for"));
    form_->addRow(QStringLiteral("Connection str&ing"), connectionText_);

    auto* testRow = new QHBoxLayout();
    auto* test = new QPushButton(QStringLiteral("T&est"), this);
    test->setObjectName(QStringLiteral("test"));
    testResult_ = new QLabel(this);
    testResult_->setObjectName(QStringLiteral("testResult"));
    testResult_->setTextFormat(Qt::PlainText);
    testResult_->setWordWrap(true);
    // Selectable, so an error text from a failed test can be copied.
    testResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    testRow->addWidget(test, 0, Qt::AlignTop);
    testRow->addWidget(testResult_, 1);
    layout->addLayout(testRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(test, &QPushButton::clicked, this, &ConnectionDialog::testConnection);
    connect(browse, &QPushButton::clicked, this, &ConnectionDialog::chooseFile);
    connect(newFile_, &QPushButton::clicked, this, &ConnectionDialog::chooseNewFile);
    // Changing the entry drops any hand edit so the string is rebuilt for the new driver, and
    // clears a test result that belonged to the old one.
    connect(entryList_, &QComboBox::currentIndexChanged, this, [this] {
        textEditedByHand_ = false;
        testResult_->clear();
        showFieldsOfEntry();
    });
    // password_ is left out: typing a password never rebuilds the string. textEdited fires only
    // for the user's typing, so the setText calls in offer do not each trigger a rebuild.
    for (QLineEdit* field : {file_, server_, port_, database_, user_}) {
        connect(field, &QLineEdit::textEdited, this, [this] {
            textEditedByHand_ = false;
            rebuildConnectionString();
        });
    }
    // textChanged fires for setPlainText too; rebuilding_ tells rebuildConnectionString's own
    // write apart. Any other programmatic setPlainText, such as the one in offer, counts as a hand
    // edit.
    connect(connectionText_, &QPlainTextEdit::textChanged, this, [this] {
        if (!rebuilding_) {
            textEditedByHand_ = true;
        }
    });
    showFieldsOfEntry();
    // The width is fixed at 560 while the height follows the rows now visible.
    resize(560, sizeHint().height());
}

ConnectionDialog::~ConnectionDialog() = default;

// Unusable entries are greyed by disabling their item in the combo's standard model and carry
// their reason as a tooltip; the null check keeps this from failing if the model is of another
// type.
void ConnectionDialog::fillEntryList() {
    auto* model = qobject_cast<QStandardItemModel*>(entryList_->model());
    for (const ConnectionEntry& entry : entries_) {
        entryList_->addItem(entry.label);
        if (!entry.usable()) {
            const int row = entryList_->count() - 1;
            entryList_->setItemData(row, entry.unusable, Qt::ToolTipRole);
            if (model != nullptr) {
                model->item(row)->setEnabled(false);
            }
        }
    }
    // entryToOffer may return -1, which leaves no row selected and makes currentEntry return null.
    entryList_->setCurrentIndex(
        entryToOffer(entries_, appSettings().value(kLastEntryKey).toString()));
}

// The bounds check turns the -1 of an empty selection into null rather than an out-of-range
// access.
const ConnectionEntry* ConnectionDialog::currentEntry() const {
    const int index = entryList_->currentIndex();
    return index >= 0 && index < entries_.size() ? &entries_.at(index) : nullptr;
}

void ConnectionDialog::showFieldsOfEntry() {
    const ConnectionEntry* entry = currentEntry();
    // With no entry, the form shows the server rows, as for a server driver.
    const auto kind = entry != nullptr ? entry->kind : ConnectionEntry::Kind::ServerDriver;
    const bool isFile = kind == ConnectionEntry::Kind::FileDriver;
    const bool isServer = kind == ConnectionEntry::Kind::ServerDriver;
    form_->setRowVisible(fileRow_, isFile);
    form_->setRowVisible(server_, isServer);
    form_->setRowVisible(port_, isServer);
    form_->setRowVisible(database_, isServer);
    // entry cannot be null here: a null entry gives ServerDriver, so isFile is false and the &&
    // stops before entry is read.
    newFile_->setVisible(isFile && entry->makesNewFiles());
    port_->setPlaceholderText(entry != nullptr ? usualPort(*entry) : QString());
    rebuildConnectionString();
    // Fewer rows make the dialog shorter, not the rows taller.
    layout()->activate();
    resize(width(), sizeHint().height());
}

void ConnectionDialog::rebuildConnectionString() {
    const ConnectionEntry* entry = currentEntry();
    // A hand-edited string is kept as typed until something clears textEditedByHand_.
    if (entry == nullptr || textEditedByHand_) {
        return;
    }
    ConnectionFields fields;
    fields.file = file_->text();
    fields.server = server_->text();
    fields.port = port_->text();
    fields.database = database_->text();
    fields.user = user_->text();
    // The flag brackets setPlainText so the textChanged handler does not mark this write as a hand
    // edit.
    rebuilding_ = true;
    connectionText_->setPlainText(connectionString(*entry, fields));
    rebuilding_ = false;
}

// Returns whether a path was taken, which readyToConnect needs; cancelling or an empty answer
// leaves the field unchanged. Taking a file discards any hand edit of the string.
bool ConnectionDialog::chooseFile() {
    const ConnectionEntry* entry = currentEntry();
    if (entry == nullptr) {
        return false;
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Choose a database file");
    options.filters = fileFilters(*entry);
    options.fileName = file_->text();
    const auto path = prompts_->openFile(options);
    if (!path || path->isEmpty()) {
        return false;
    }
    file_->setText(*path);
    textEditedByHand_ = false;
    rebuildConnectionString();
    return true;
}

// The file is not made here: fileToMake_ only records the path, and readyToConnect makes it on OK
// or Test, so cancelling the dialog leaves nothing on disk. A path that already exists is opened
// as it is and not recorded.
void ConnectionDialog::chooseNewFile() {
    const ConnectionEntry* entry = currentEntry();
    if (entry == nullptr) {
        return;
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Name a new database file");
    options.filters = fileFilters(*entry);
    options.defaultExtension = QStringLiteral("db");
    options.fileName = file_->text();
    options.mayBeNew = true;
    const auto path = prompts_->openFile(options);
    if (!path || path->isEmpty()) {
        return;
    }
    file_->setText(*path);
    textEditedByHand_ = false;
    rebuildConnectionString();
    if (QFileInfo::exists(*path)) {
        testResult_->setText(QStringLiteral("The file is there already; it is opened as it is."));
        return;
    }
    fileToMake_ = *path;
    testResult_->setText(QStringLiteral("OK makes a new, empty database in this file."));
}

// After a hand edit the string is the source of truth and the file is read out of it through
// db::databaseFileOf; otherwise the field, trimmed.
QString ConnectionDialog::databaseFile() const {
    return textEditedByHand_ ? db::databaseFileOf(connectionText_->toPlainText())
                             : file_->text().trimmed();
}

// A missing entry or a non-file entry passes at once; whether a server answers is left to the
// connection attempt.
bool ConnectionDialog::readyToConnect() {
    const ConnectionEntry* entry = currentEntry();
    if (entry != nullptr && !entry->usable()) {
        prompts_->message(entry->unusable, windowTitle(), MessageIcon::Exclamation);
        return false;
    }
    if (entry == nullptr || entry->kind != ConnectionEntry::Kind::FileDriver) {
        return true;
    }
    // An empty file name opens the chooser; a file chosen there is read again below, since
    // chooseFile also clears a hand edit.
    if (databaseFile().isEmpty() && !chooseFile()) {
        file_->setFocus();
        return false;
    }
    const QString file = databaseFile();
    // Only the path named through New..., and only while it is still missing; NewOnly makes open
    // fail rather than truncate a file that appeared meanwhile.
    if (file == fileToMake_ && !QFileInfo::exists(file)) {
        QFile made(file);
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            prompts_->message(QStringLiteral("The database file ") + quoted(file) +
                                  QStringLiteral(" could not be made: ") + made.errorString(),
                              windowTitle(), MessageIcon::Exclamation);
            return false;
        }
    }
    // isFile also rejects a directory or a path that does not exist.
    if (!QFileInfo(file).isFile()) {
        // Opening it would make an empty SQLite database there, or fail with a less plain text.
        prompts_->message(QStringLiteral("The database file ") + quoted(file) +
                              QStringLiteral(" does not exist.") +
                              (entry->makesNewFiles()
                                   ? QStringLiteral("\r\n\r\nChoose New... to make a new database.")
                                   : QString()),
                          windowTitle(), MessageIcon::Exclamation);
        file_->setFocus();
        return false;
    }
    return true;
}

// Settings are saved only once readyToConnect has passed; the file is stored as an absolute path
// so a relative one found again does not depend on the working directory.
void ConnectionDialog::accept() {
    if (!readyToConnect()) {
        return;
    }
    if (const ConnectionEntry* entry = currentEntry()) {
        appSettings().setValue(kLastEntryKey, entry->label);
        if (entry->kind == ConnectionEntry::Kind::FileDriver) {
            appSettings().setValue(kLastFileKey, QFileInfo(databaseFile()).absoluteFilePath());
        }
    }
    QDialog::accept();
}

// An empty string leaves the form as it is.
void ConnectionDialog::offer(const ConnectionChoice& offered) {
    if (offered.connectionString.isEmpty()) {
        return;
    }
    // A matched entry is selected only when usable; otherwise the current entry stays, sameEntry
    // is false, the fields are cleared and the raw string is shown.
    const int index = entryOfConnection(entries_, offered.connectionString, offered.providerName);
    if (index >= 0 && entries_.at(index).usable()) {
        entryList_->setCurrentIndex(index);
    }
    const ConnectionEntry* entry = currentEntry();
    const bool sameEntry = entry != nullptr && index == entryList_->currentIndex();
    const ConnectionFields fields =
        sameEntry ? fieldsOfConnection(*entry, offered.connectionString) : ConnectionFields{};
    file_->setText(fields.file);
    server_->setText(fields.server);
    port_->setText(fields.port);
    database_->setText(fields.database);
    user_->setText(fields.user);
    textEditedByHand_ = false;
    rebuildConnectionString();
    // When the rebuilt string differs from the offered one, for example because the offered one
    // has an extra key or another key order, the offered text replaces it; as this setPlainText is
    // outside rebuilding_, it sets textEditedByHand_ and the text is then kept.
    if (!sameEntry || connectionString(*entry, fields) != offered.connectionString) {
        // Keys the form does not ask for stay as they were.
        connectionText_->setPlainText(offered.connectionString);
    }
}

// The password is added only here: after a ';' when the text lacks one, "PWD=" and the password as
// db::connectionValue writes it. An empty password adds nothing.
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

// readyToConnect runs first, so Test can also make a new database file or ask for one.
void ConnectionDialog::testConnection() {
    testResult_->clear();
    if (!readyToConnect()) {
        return;
    }
    testResult_->setText(QStringLiteral("Connecting..."));
    // repaint draws "Connecting..." at once, because open blocks this thread and no paint event
    // would run before it returns.
    testResult_->repaint();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    db::DbError error;
    const auto connection = db::Connection::open(choice().connectionString, &error);
    // The cursor is restored before the result is checked, so both the failure and the success
    // path leave it normal.
    QGuiApplication::restoreOverrideCursor();
    if (!connection) {
        testResult_->setText(error.text());
        return;
    }
    testResult_->setText(QStringLiteral("Connected to ") + connection->dbmsName() +
                         QStringLiteral(" through ") + connection->driverName() + QLatin1Char('.'));
}

}  // namespace tabrix::platform
