/*
 * Runs command-line tools (sqlite3, isql, psql) as child processes for the benchmarks, writing SQL
 * to their standard input and reading their standard output, and reads this process's processor
 * time, load and memory from the system. WideRows makes its SQLite file, counts its text and warms
 * it, in that order. PostgresDatabase sends every statement through psql, using the server fields
 * set once in its constructor, and keeps a reason in failure_ rather than throwing.
 */
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>

#include <sys/resource.h>

namespace tabrix::bench {

namespace {

// The figures are in kB: "VmRSS:   2048 kB" trims to "2048 kB", whose first word gives 2048 × 1024
// = 2,097,152 bytes. The result is -1 when the file cannot be opened or has no such line.
qint64 statusField(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return -1;
}

}  // namespace

// Closing standard input lets a tool that reads to the end of its input finish. The wait has no
// time limit, and standard error is not returned.
QString runProgram(const QString& program, const QStringList& arguments, const QString& input) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        return {};
    }
    process.write(input.toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void useHomeIn(const QString& folder) {
    const QDir home(folder);
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
}

QString makeWideRowsDatabase(const QString& folder, int rows) {
    // The row count is part of the file name, so several sizes can share one folder. An existing
    // file is reused without checking its contents.
    const QString path = QDir(folder).filePath(QStringLiteral("rows%1.db").arg(rows));
    if (QFileInfo::exists(path)) {
        return path;
    }
    // Each i from 1 to rows makes one row whose values are computed from i alone, so every run
    // builds the same table.
    runProgram(QStringLiteral("sqlite3"), {path},
               QStringLiteral(
                   "create table T(id INTEGER, name VARCHAR(40), amount DOUBLE, created DATETIME, "
                   "note VARCHAR(60));"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                   "INSERT INTO T SELECT i, 'Customer ' || (i % 977), (i % 10007) * 1.25, "
                   "datetime(1600000000 + i * 37, 'unixepoch'), "
                   "'Note number ' || i || ' for order ' || (i*7) FROM n;")
                   .arg(rows));
    return path;
}

// Output that is empty or not a number gives 0.
qint64 textSizeOfRows(const QString& database) {
    return runProgram(QStringLiteral("sqlite3"),
                      {database, QStringLiteral("select sum(length(id)+length(name)+length(amount)+"
                                                "length(created)+length(note)) from T")})
        .trimmed()
        .toLongLong();
}

// The timer starts before isql does, so starting the program is timed too. Sending output to the
// null device keeps the rows out of a pipe that nobody reads.
double isqlSeconds(const QString& connectionString, const QString& sql) {
    QProcess isql;
    isql.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    isql.start(QStringLiteral("isql"), {QStringLiteral("-k"), connectionString,
                                        QStringLiteral("-b"), QStringLiteral("-x0x09")});
    if (!isql.waitForStarted()) {
        return -1;
    }
    isql.write(sql.toUtf8() + '\n');
    isql.closeWriteChannel();
    isql.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}

// Members initialise in declaration order: folder exists before database is made in it, and sql is
// set before the warming read, whose time is dropped.
WideRows::WideRows(int rows)
    : database(makeWideRowsDatabase(folder.path(), rows)),
      connectionString(QStringLiteral("Driver=SQLite3;Database=") + database),
      textBytes(textSizeOfRows(database)) {
    isqlSeconds(connectionString, sql);
}

// The process id in the name keeps concurrent runs apart. failure_ stays empty only when the
// database is created and the SQL fills it.
PostgresDatabase::PostgresDatabase(const QString& sql)
    : host_(qEnvironmentVariable("TABRIX_PG_HOST")),
      port_(qEnvironmentVariable("TABRIX_PG_PORT")),
      user_(qEnvironmentVariable("TABRIX_PG_USER")),
      password_(qEnvironmentVariable("TABRIX_PG_PASSWORD")),
      name_(QStringLiteral("tabrix_bench_%1").arg(QCoreApplication::applicationPid())) {
    if (host_.isEmpty() || port_.isEmpty() || user_.isEmpty() || password_.isEmpty()) {
        failure_ = QStringLiteral("no PostgreSQL server named (TABRIX_PG_HOST and the rest)");
    } else if (!psql(QStringLiteral("postgres"), QStringLiteral("create database ") + name_, {}) ||
               !psql(name_, sql, {})) {
        failure_ = QStringLiteral("the PostgreSQL server refused the benchmark's database");
    }
}

// This runs even if creation failed: "if exists" makes that harmless, and "with (force)" drops the
// database despite open connections.
PostgresDatabase::~PostgresDatabase() {
    if (!host_.isEmpty()) {
        psql(QStringLiteral("postgres"),
             QStringLiteral("drop database if exists %1 with (force)").arg(name_), {});
    }
}

QString PostgresDatabase::connectionString() const {
    return QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5")
        .arg(host_, port_, name_, user_, password_);
}

std::optional<QString> PostgresDatabase::run(const QString& sql) const {
    QString output;
    if (!psql(name_, sql, &output)) {
        return std::nullopt;
    }
    return output;
}

// The password travels in PGPASSWORD rather than in the arguments. -q, -A and -t leave only the
// rows. ON_ERROR_STOP=1 makes a failing statement end psql with a nonzero code, which is returned
// as false.
bool PostgresDatabase::psql(const QString& database, const QString& sql, QString* output,
                            const QString& file) const {
    QProcess psql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), password_);
    psql.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("-h"),
                          host_,
                          QStringLiteral("-p"),
                          port_,
                          QStringLiteral("-U"),
                          user_,
                          QStringLiteral("-d"),
                          database,
                          QStringLiteral("-q"),
                          QStringLiteral("-A"),
                          QStringLiteral("-t"),
                          QStringLiteral("-v"),
                          QStringLiteral("ON_ERROR_STOP=1")};
    if (!file.isEmpty()) {
        arguments << QStringLiteral("-f") << file;
    }
    psql.start(QStringLiteral("psql"), arguments);
    if (!psql.waitForStarted()) {
        return false;
    }
    psql.write(sql.toUtf8());
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    if (output != nullptr) {
        *output = QString::fromUtf8(psql.readAllStandardOutput());
    }
    return psql.exitStatus() == QProcess::NormalExit && psql.exitCode() == 0;
}

namespace {

double secondsOf(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// usage starts zeroed, so a failing getrusage gives 0. A time of 2 s and 500000 µs counts as 2.5.
double processorSecondsOf(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

}  // namespace

double processorSeconds() {
    return processorSecondsOf(RUSAGE_SELF);
}

double childProcessorSeconds() {
    return processorSecondsOf(RUSAGE_CHILDREN);
}

// load keeps its -1 when getloadavg fills in no sample.
double loadAverage() {
    double load = -1;
    getloadavg(&load, 1);
    return load;
}

qint64 residentBytes() {
    return statusField("VmRSS:");
}

qint64 peakResidentBytes() {
    return statusField("VmHWM:");
}

}  // namespace tabrix::bench
