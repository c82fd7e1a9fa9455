#pragma once

namespace tabrix::db {

// Drivers whose ways the data layer has to know to read their values right.
enum class DriverFamily {
    Standard,
    // SQLite keeps any value in any column and hands every value out as text.
    Sqlite,
    // mdbtools (the Access files): narrow text only, no 64-bit integers, dates it cannot
    // convert given as text, lengths that do not always match what it wrote, an Integer
    // written as two bytes whatever the buffer, a Binary column described as text, and no
    // data in place of a NULL binary value.
    Mdbtools,
    // psqlODBC: a date or time stamp its structures cannot hold ('infinity', the year 294276,
    // a date before Christ) comes back as another date without a warning, so dates are read
    // as the server's text.
    Postgres,
    // MySQL and MariaDB: a time of more than a day or below zero, a fraction finer than a
    // millisecond and the zero date do not fit the structures, so dates are read as text.
    MySql,
};

}  // namespace tabrix::db
