// A program that uses the installed TextVexa4: it rewrites a number by the "#.00" format.
#include <QApplication>
#include <cstdio>

#include <vexatextbox.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    VexaTextBox box;
    box.setDataFormat(VexaTextBox::Twodigit);
    box.setText(QStringLiteral("12.5"));
    std::printf("%s\n", qPrintable(box.text()));
    return box.text() == QStringLiteral("12.50") ? 0 : 1;
}
