#pragma once

namespace tabrix::db {

// Drivers whose ways the data layer has to know to read their values right.
enum class DriverFamily {
    Standard,
    // SQLite keeps any value in any column and hands every value out as text.
    Sqlite,
    // mdbtools (the Access files): narrow text only, no 64-bit integers, dates it cannot
    // convert given as text, and lengths that do not always match what it wrote.
    Mdbtools,
};

}  // namespace tabrix::db
