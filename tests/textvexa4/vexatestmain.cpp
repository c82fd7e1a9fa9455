/*
 * Starts a QApplication, then returns what the shared test runner gives for the command line.
 */
#include <QApplication>

#include "support/testregistry.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return tabrix::test::runNamedTest(argc, argv);
}
