#include "testregistry.h"

#include <QFileInfo>
#include <QMap>

#include <cstdio>
#include <vector>

namespace tabrix::test {

namespace {

QMap<QString, TestRun>& registry() {
    static QMap<QString, TestRun> tests;
    return tests;
}

}  // namespace

TestRegistration::TestRegistration(const char* sourceFile, TestRun run) {
    registry().insert(QFileInfo(QString::fromUtf8(sourceFile)).completeBaseName(), run);
}

int runNamedTest(int argc, char** argv) {
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto test = registry().constFind(name);
    if (test == registry().cend()) {
        std::fprintf(stderr, "usage: %s TEST [QtTest options]\ntests:\n", argv[0]);
        for (const QString& known : registry().keys()) {
            std::fprintf(stderr, "  %s\n", qPrintable(known));
        }
        return 2;
    }
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    return (*test)(static_cast<int>(arguments.size()), arguments.data());
}

}  // namespace tabrix::test
