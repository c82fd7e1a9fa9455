#include "shell/connectioncontroller.h"

#include <QFileInfo>
#include <QSignalBlocker>

#include "db/connection.h"
#include "db/connectionstring.h"
#include "db/dsnregistrar.h"
#include "platform/prompts.h"
#include "shell/connectionrules.h"
#include "shell/recentconnection.h"
#include "ui_frmmain.h"

namespace tabrix::shell {

using platform::MessageIcon;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

ConnectionController::ConnectionController(window::WindowState& state, Ui::frmMain& ui,
                                           platform::Prompts& prompts, StatusSink showStatus,
                                           QObject* parent)
    : QObject(parent),
      state_(state),
      ui_(ui),
      prompts_(prompts),
      showStatus_(std::move(showStatus)) {}

bool ConnectionController::openDBConnection() {
    // The open connection serves again while its string is the one it was opened with and its
    // link stands: no connection to make at every click, and temporary tables and session
    // settings last.
    if (state_.cnMain && state_.bConnected && !state_.gsConnstring.isEmpty() &&
        state_.gsConnstring == openedString_ && state_.cnMain->isAlive()) {
        return true;
    }
    // Otherwise it is replaced: a failed open must not leave the last one in use, nor the
    // toggle say it could disconnect.
    state_.cnMain.reset();
    state_.bConnected = false;
    lastOpenFailed_ = true;
    const bool named = !state_.gsConnstring.isEmpty() || buildConnectionString();
    noteDatabase();
    showConnected(false);
    if (named) {
        state_.cnMain = openWithPasswordRetries();
    }
    showTarget();
    if (!state_.cnMain) {
        return false;
    }
    lastOpenFailed_ = false;
    openedString_ = state_.gsConnstring;
    reportedFailure_.clear();
    // Decided on every open, so that a remembered string keeps its kind in a new run.
    state_.dialect = state_.cnMain->dialect();
    state_.giDbKind = connectionKind(providerName_, state_.dialect.dbmsName);
    state_.sStmtSep = statementSeparator(state_.giDbKind);
    const db::Dbms dbms = db::dbmsOf(state_.giDbKind, state_.dialect.dbmsName);
    state_.databaseName = db::databaseLabel(
        db::DsnRegistrar::resolveRegistered(state_.gsConnstring), state_.cnMain->currentCatalog(),
        dbms == db::Dbms::Sqlite || dbms == db::Dbms::Access);
    state_.bConnected = true;
    showConnected(true);
    return true;
}

bool ConnectionController::buildConnectionString() {
    state_.giDbKind = kKindAccess;
    state_.sStmtSep = statementSeparator(kKindAccess);
    providerName_.clear();
    if (ui_.opFilePath->isChecked()) {
        if (!registerDatabaseFile()) {
            return false;
        }
        state_.gsConnstring = kDataSourceConnection;
        return true;
    }
    const auto choice = prompts_.chooseConnection(offered_);
    const QString failure = !choice ? QStringLiteral("No connection was chosen.")
                            : choice->connectionString.isEmpty()
                                ? QStringLiteral("The connection string is empty.")
                                : QString();
    if (!failure.isEmpty()) {
        prompts_.message(QStringLiteral("Unable to connect.") + kCrLf + failure, {});
        emptyLists(false);
        return false;
    }
    state_.gsConnstring = choice->connectionString;
    providerName_ = choice->providerName;
    if (providerName_.left(8) == QLatin1String("SQLOLEDB")) {
        state_.giDbKind = kKindSqlServer;
        state_.sStmtSep = statementSeparator(kKindSqlServer);
    }
    return true;
}

bool ConnectionController::registerDatabaseFile() {
    const QString path = state_.Cdlg1.fileName;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        reportFailure(db::DbError::fromTabrix(
            path.isEmpty() ? QStringLiteral("No database file has been chosen.")
                           : QStringLiteral("The database file \"") + path +
                                 QStringLiteral("\" does not exist.")));
        return false;
    }
    const bool sqlite = isSqliteFile(path);
    QString error;
    if (!db::DsnRegistrar::RegisterDsn(
            kDataSourceName, sqlite ? db::kSqliteDriver : db::kAccessDriver, kDataSourceName,
            dataSourceAttributes(path, sqlite), &error)) {
        reportFailure(db::DbError::fromTabrix(
            QStringLiteral("The data source for the file could not be registered: ") + error));
        return false;
    }
    return true;
}

std::unique_ptr<db::Connection> ConnectionController::openWithPasswordRetries() {
    const db::LoginTarget target =
        db::loginTargetOf(db::DsnRegistrar::resolveRegistered(state_.gsConnstring));
    for (bool refused = false;; refused = true) {
        db::DbError error;
        auto connection = opener_(state_.gsConnstring, &error);
        if (connection) {
            return connection;
        }
        if (!error.isLoginRefused()) {
            reportFailure(error);
            return nullptr;
        }
        // A string that held a password was refused it, as is every answer after the first.
        const bool passwordRefused =
            refused || withoutPasswordItems(state_.gsConnstring) != state_.gsConnstring;
        const auto answer = prompts_.password(passwordPrompt(target, passwordRefused), {});
        if (!answer || answer->isEmpty()) {
            return nullptr;
        }
        if (ui_.opFilePath->isChecked()) {
            state_.gsConnstring = kDataSourceConnection;
        }
        state_.gsConnstring = withPasswordAnswer(state_.gsConnstring, *answer);
    }
}

void ConnectionController::reportFailure(const db::DbError& error) {
    // A database that cannot be opened is told once; asked again (at a resize, a click in the
    // object-type list), the same failure goes to the status bar.
    const QString failure =
        db::DsnRegistrar::resolveRegistered(state_.gsConnstring) + QLatin1Char('\n') + error.text();
    if (failure == reportedFailure_) {
        showStatus_(error.text());
    } else {
        reportedFailure_ = failure;
        prompts_.message(error.text(),
                         QString::number(error.number()) + QStringLiteral("  ") + error.source(),
                         MessageIcon::Critical);
    }
    state_.bConnected = false;
    showConnected(false);
}

bool ConnectionController::canReopen() const {
    return !state_.gsConnstring.isEmpty() && !lastOpenFailed_;
}

bool ConnectionController::openedInThisRun() const {
    return !state_.gsConnstring.isEmpty() && state_.gsConnstring == openedString_;
}

void ConnectionController::CloseConnection() {
    state_.cnMain.reset();
    state_.bConnected = false;
}

void ConnectionController::emptyLists(bool fieldsToo) {
    // Emptying a list is no click in it.
    const QSignalBlocker quietTables(ui_.lsTable);
    const QSignalBlocker quietFields(ui_.lsField);
    ui_.lsTable->clear();
    if (fieldsToo) {
        ui_.lsField->clear();
    }
}

void ConnectionController::showConnected(bool connected) {
    ui_.CdDisConnect->setText(connected ? QStringLiteral("Dis Connect")
                                        : QStringLiteral("Connect"));
    ui_.mnuDbConnection->setText(connected ? QStringLiteral("DisConnect DB")
                                           : QStringLiteral("Connect DB"));
    emit connectionShown();
}

QString ConnectionController::targetText() const {
    if (state_.gsConnstring.isEmpty()) {
        return ui_.opFilePath->isChecked() ? state_.Cdlg1.fileName : QString();
    }
    if (isDataSourceConnection(state_.gsConnstring)) {
        const QString file =
            db::databaseFileOf(db::DsnRegistrar::resolveRegistered(state_.gsConnstring));
        if (!file.isEmpty()) {
            return file;
        }
    }
    return withoutPasswordItems(state_.gsConnstring);
}

void ConnectionController::showTarget() {
    const QString target = targetText();
    // What the user is typing there stays, until Enter or Connect takes it, while a resize or
    // a restore opens the same database again.
    if (target == shownTarget_ && ui_.txDataSource->text() != shownTarget_) {
        return;
    }
    shownTarget_ = target;
    ui_.txDataSource->setText(shownTarget_);
    ui_.txDataSource->setCursorPosition(0);
    ui_.txDataSource->setToolTip(shownTarget_.isEmpty()
                                     ? QStringLiteral("Type a database file's path or a connection "
                                                      "string, then press Enter or Connect")
                                     : shownTarget_);
}

bool ConnectionController::takeTypedTarget() {
    const QString typed = ui_.txDataSource->text().trimmed();
    if (typed == shownTarget_.trimmed()) {
        return false;
    }
    providerName_.clear();
    state_.gsConnstring.clear();
    if (typed.isEmpty()) {
        state_.Cdlg1.fileName.clear();
    } else if (isTypedConnectionString(typed)) {
        state_.gsConnstring = typed;
        ui_.opConnString->setChecked(true);
    } else {
        state_.Cdlg1.fileName = typed;
        ui_.opFilePath->setChecked(true);
    }
    showTarget();
    return true;
}

void ConnectionController::noteDatabase() {
    const QString identity = databaseIdentity(state_.gsConnstring);
    if (identity == listedIdentity_) {
        return;
    }
    listedIdentity_ = identity;
    const QString resolved = db::DsnRegistrar::resolveRegistered(state_.gsConnstring);
    state_.databaseName =
        identity.isEmpty()
            ? QString()
            : db::databaseLabel(resolved, {}, QFileInfo(db::databaseFileOf(resolved)).isFile());
    state_.readOnly = isReadOnlyDatabase(identity);
    {
        const QSignalBlocker quiet(ui_.chReadOnly);
        ui_.chReadOnly->setChecked(state_.readOnly);
    }
    ui_.chReadOnly->setEnabled(!identity.isEmpty());
    emit databaseChanged();
}

void ConnectionController::chReadOnly_Click() {
    state_.readOnly = ui_.chReadOnly->isChecked();
    rememberReadOnly(listedIdentity_, state_.readOnly);
}

void ConnectionController::CdDisConnect_Click() {
    if (state_.bConnected) {
        CloseConnection();
        emptyLists(true);
        showConnected(false);
        return;
    }
    takeTypedTarget();
    // A failed open has told the user why; trying again at once would only ask twice.
    if (openDBConnection()) {
        emit tableListRequested();
    }
    showConnected(state_.bConnected);
}

void ConnectionController::txDataSource_Enter() {
    // Another database named replaces the open connection; the same one lists it again.
    takeTypedTarget();
    if (openDBConnection()) {
        emit tableListRequested();
    }
}

void ConnectionController::cdBrowse_Click() {
    takeTypedTarget();
    // The dialog starts from the connection last named: a cancelled password prompt leaves
    // nothing to type again.
    offered_ = {withoutPasswordItems(state_.gsConnstring), providerName_};
    state_.gsConnstring.clear();
    openedString_.clear();
    if (ui_.opFilePath->isChecked()) {
        ui_.txDataSource->setVisible(true);
        ui_.opFilePath->setChecked(true);
        platform::FileDialogOptions options;
        options.title = QStringLiteral("Open a database file");
        options.defaultExtension = QStringLiteral("*.mdb");
        options.filters = databaseFileFilters();
        options.fileName = state_.Cdlg1.fileName;
        if (const auto chosen = prompts_.openFile(options)) {
            state_.Cdlg1.fileName = *chosen;
        }
    }
    showTarget();
    emit tableListRequested();
}

void ConnectionController::opFilePath_Click() {
    ui_.txDataSource->setVisible(ui_.txDataSource->isHidden());
}

void ConnectionController::opConnString_Click() {
    ui_.txDataSource->setVisible(true);
}

}  // namespace tabrix::shell
