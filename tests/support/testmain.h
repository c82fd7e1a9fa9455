#pragma once

#include <QApplication>
#include <QTest>

#include "testenvironment.h"

// Like QTEST_MAIN, but the process first gets a temporary home (see TestEnvironment).
#define TABRIX_TEST_MAIN(TestObject)                                \
    int main(int argc, char** argv) {                               \
        tabrix::test::TestEnvironment environment;                  \
        QApplication app(argc, argv);                               \
        QApplication::setApplicationName(QStringLiteral("Tabrix")); \
        TestObject test;                                            \
        return QTest::qExec(&test, argc, argv);                     \
    }
