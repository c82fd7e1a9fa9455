#include <QApplication>

#include "testenvironment.h"
#include "testregistry.h"

// Every Tabrix test process first gets a temporary home (see TestEnvironment).
int main(int argc, char** argv) {
    tabrix::test::TestEnvironment environment;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabrix"));
    return tabrix::test::runNamedTest(argc, argv);
}
