#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace tabrix::db {

// The text of a value as Tabrix shows and writes it, made here once for the grid and for every
// writer (INSERT statements, copies, saved files, the clipboard):
// - whole numbers and decimals with their own digits;
// - a double with the fewest digits that read back as the same double, plainly from 1e-4 up to
//   1e15 and with an exponent beyond ("1e+20"), "-0" for minus zero, and "NaN", "Infinity" and
//   "-Infinity";
// - a Boolean as "True" or "False";
// - dates as "yyyy-MM-dd", times as "HH:mm:ss" (".zzz" added when there are milliseconds),
//   time stamps as both, apart by a blank;
// - binary data as "0x" and its bytes in lower-case hexadecimal;
// - text as it is, every character kept.
// NULL (an invalid QVariant) gives "".
QString valueText(const QVariant& value);
QString doubleText(double value);
// A date, a time of day or both as valueText writes them; either may be null.
QString dateTimeText(QDate date, QTime time);
// Bytes as "0x" and two lower-case hexadecimal digits a byte.
QString hexText(QByteArrayView bytes);

}  // namespace tabrix::db
