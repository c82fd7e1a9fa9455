#pragma once

#include <QTest>

namespace tabrix::test {

using TestRun = int (*)(int argc, char** argv);

// Enters one test class into its program's table under its source file's base name
// ("tst_catalog"). A test program holds the classes of one folder; ctest runs each class in a
// process of its own.
class TestRegistration {
public:
    TestRegistration(const char* sourceFile, TestRun run);
};

// Runs the class named by argv[1], passing QtTest the arguments after it. Without a known
// name it lists the names and fails.
int runNamedTest(int argc, char** argv);

}  // namespace tabrix::test

#define TABRIX_TEST_CLASS(TestObject)                               \
    static const ::tabrix::test::TestRegistration testRegistration{ \
        __FILE__, [](int argc, char** argv) {                       \
            TestObject test;                                        \
            return QTest::qExec(&test, argc, argv);                 \
        }};
