/*
 * Moves text between the program's CR LF line breaks and the clipboard's. On Windows text goes out
 * unchanged; elsewhere each CR LF becomes LF.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tabrix::platform {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

void emptyClipboard() {
    QGuiApplication::clipboard()->clear();
}

void putOnClipboard(const QString& text) {
#ifdef Q_OS_WIN
    QGuiApplication::clipboard()->setText(text);
#else
    QString platformText = text;
    platformText.replace(kCrLf, QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(platformText);
#endif
}

QString clipboardText() {
    QString text = QGuiApplication::clipboard()->text();
    // Folding CR LF to LF first keeps the next step, which turns every LF into CR LF, from
    // doubling a CR that was already there.
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), kCrLf);
    return text;
}

}  // namespace tabrix::platform
