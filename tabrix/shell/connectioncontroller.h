#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "db/dberror.h"
#include "platform/prompts.h"
#include "window/windowparts.h"
#include "window/windowstate.h"

namespace tabrix::shell {

// The database connection: building the connection string (a database file through a data
// source registered for it, or the connection dialog), opening it, asking for a password
// when the login is refused, reporting failures, and the connect toggle.
class ConnectionController : public QObject {
    Q_OBJECT

public:
    using StatusSink = std::function<void(const QString&)>;
    ConnectionController(window::WindowState& state, Ui::frmMain& ui, platform::Prompts& prompts,
                         StatusSink showStatus, QObject* parent = nullptr);

    // True when cnMain is open on gsConnstring; otherwise the user has been told why (but
    // for an empty answer to the password prompt).
    bool openDBConnection();
    void CloseConnection();

    // Whether the current connection string may be opened again without asking the user:
    // one is set and its last open did not fail.
    bool canReopen() const;
    // Whether the current connection string opened at least once in this run.
    bool openedInThisRun() const;

    using Opener = std::function<std::unique_ptr<db::Connection>(const QString&, db::DbError*)>;
    // How connections are opened; db::Connection::open unless replaced (tests do).
    void setOpener(Opener opener) { opener_ = std::move(opener); }

    void CdDisConnect_Click();
    void cdBrowse_Click();
    void opFilePath_Click();
    void opConnString_Click();
    // Enter in the connection box: connects to the database it names.
    void txDataSource_Enter();
    // The read-only switch, kept for the database the window works on.
    void chReadOnly_Click();

signals:
    // Asks the schema browser to build the table list again.
    void tableListRequested();
    // The window now works on another database: what it shows of the last one must go.
    void databaseChanged();
    // Connected or disconnected, or another database named: the window's caption follows.
    void connectionShown();

private:
    // Takes what the connection box says as what Connect opens, when the user has changed
    // it: a connection string, or else a database file's path; an empty box names nothing.
    // True when it named another database.
    bool takeTypedTarget();
    // Puts what Connect opens into the connection box: the database file's path, or the
    // connection string without its password.
    void showTarget();
    // Notes the database the current connection string names; when it is another one than
    // the lists came from, they are emptied and its read-only switch is shown.
    void noteDatabase();
    bool buildConnectionString();
    bool registerDatabaseFile();
    std::unique_ptr<db::Connection> openWithPasswordRetries();
    void reportFailure(const db::DbError& error);
    void showConnected(bool connected);
    void emptyLists(bool fieldsToo);
    QString targetText() const;

    window::WindowState& state_;
    Ui::frmMain& ui_;
    platform::Prompts& prompts_;
    StatusSink showStatus_;
    // The failure last reported in a box: the same one again goes to the status bar.
    QString reportedFailure_;
    QString providerName_;  // the provider chosen for the connection string of this run
    bool lastOpenFailed_ = false;
    QString openedString_;  // the last connection string that opened in this run
    Opener opener_ = &db::Connection::open;
    QString shownTarget_;     // what the connection box was last given
    QString listedIdentity_;  // the database the lists belong to
    // What the connection dialog starts from: the connection last named, without password.
    platform::ConnectionChoice offered_;
};

}  // namespace tabrix::shell
