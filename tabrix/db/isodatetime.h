#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QTime>

#include <optional>

namespace tabrix::db {

struct DateAndTime {
    QDate date;  // null for a time alone
    QTime time;  // null for a date alone
};

// Reads "YYYY-MM-DD", "HH:MM:SS[.fff]" and "YYYY-MM-DD HH:MM[:SS[.fff]]" (or with "T"), the
// forms SQLite keeps dates in. Anything else, or an impossible date or time, gives nothing.
std::optional<DateAndTime> parseIsoDateTime(QByteArrayView text);
// The one form Tabrix shows and writes a date, time or time stamp in: "YYYY-MM-DD",
// "HH:MM:SS" and "YYYY-MM-DD HH:MM:SS", with ".fff" when there are milliseconds.
QByteArray isoDateTimeText(const DateAndTime& value);

}  // namespace tabrix::db
