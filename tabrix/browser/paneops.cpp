#include "browser/paneops.h"

#include "platform/textpane.h"

namespace tabrix::browser {

namespace {

// Blanks (character 32) at both ends removed, nothing else.
QString trimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' ')) {
        ++start;
    }
    while (end > start && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.mid(start, end - start);
}

}  // namespace

QString BuildFieldList(const QStringList& entries, const QString& sSepString) {
    QString head;
    QString tail;
    for (const QString& entry : entries) {
        if (head.isEmpty()) {
            head = entry;
        } else {
            tail += sSepString + entry;
        }
    }
    return head + tail;
}

void AddTxoutLine(platform::TextPane& pane, const QString& sAppend, bool bSelWholeText) {
    const QString line = trimBlanks(sAppend);
    pane.append(QStringLiteral("\r\n") + line);
    const qsizetype length = pane.length();
    if (bSelWholeText) {
        pane.select(0, length);
    } else {
        pane.select(length - line.size(), line.size());
    }
}

void insertInTextbox(platform::TextPane& pane, const QString& Insertext, bool padwithspaces) {
    const QString text =
        padwithspaces ? QLatin1Char(' ') + Insertext + QLatin1Char(' ') : Insertext;
    const qsizetype position = pane.selStart();
    pane.setSelStart(position);
    pane.setSelText(text);
    pane.setSelStart(position + text.size());
}

}  // namespace tabrix::browser
