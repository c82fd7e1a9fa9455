#pragma once

#include <QString>
#include <QStringList>

namespace tabrix::db {

// What a failed ODBC call reported: SQLSTATE, native code and the driver's own text.
struct DbError {
    QString sqlState;
    int nativeCode = 0;
    QString message;
    QString origin;  // who reported it, when not the driver
    // What went wrong, in a sentence, where the driver's text alone does not say it plainly
    // (a driver whose library is missing, a database file that is not there); often "".
    QString explanation;

    bool isError() const { return !sqlState.isEmpty() || !message.isEmpty(); }
    // What a person reads: the explanation, when there is one, above the driver's own text.
    QString text() const;
    // The database refused the login: SQLSTATE class 28 (invalid authorization), or a failed
    // connection (08001) whose text says the password was refused or missing.
    bool isLoginRefused() const;
    // The number shown in message-box titles: the native code when the driver gives one,
    // otherwise the general provider failure (0x80004005).
    qint64 number() const;
    // The component that reported the error, taken from the bracketed prefixes of the text.
    QString source() const;

    static DbError make(const QString& sqlState, const QString& message, int nativeCode = 0);
    // An error the program itself finds, reported as coming from it.
    static DbError fromTabrix(const QString& message);
};

}  // namespace tabrix::db
