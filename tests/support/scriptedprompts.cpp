#include "scriptedprompts.h"

#include <QDialog>
#include <QTest>

namespace tabrix::test {

using platform::MessageAnswer;
using platform::MessageButtons;

void ScriptedPrompts::answerMessage(MessageAnswer answer) {
    answers_ << Answer{Kind::Message, answer, {}, {}, {}, {}};
}

void ScriptedPrompts::answerInput(std::optional<QString> answer) {
    answers_ << Answer{Kind::Input, MessageAnswer::Cancel, std::move(answer), {}, {}, {}};
}

void ScriptedPrompts::answerPassword(std::optional<QString> answer) {
    answers_ << Answer{Kind::Password, MessageAnswer::Cancel, std::move(answer), {}, {}, {}};
}

void ScriptedPrompts::answerOpenFile(std::optional<QString> answer) {
    answers_ << Answer{Kind::OpenFile, MessageAnswer::Cancel, std::move(answer), {}, {}, {}};
}

void ScriptedPrompts::answerSaveFile(std::optional<QString> answer) {
    answers_ << Answer{Kind::SaveFile, MessageAnswer::Cancel, std::move(answer), {}, {}, {}};
}

void ScriptedPrompts::answerChoice(std::optional<int> answer) {
    answers_ << Answer{Kind::Choice, MessageAnswer::Cancel, {}, {}, {}, answer};
}

void ScriptedPrompts::answerConnection(std::optional<platform::ConnectionChoice> answer) {
    answers_ << Answer{Kind::Connection, MessageAnswer::Cancel, {}, std::move(answer), {}, {}};
}

void ScriptedPrompts::answerDialog(DialogScript script) {
    answers_ << Answer{Kind::Dialog, MessageAnswer::Cancel, {}, {}, std::move(script), {}};
}

QList<ScriptedPrompts::Call> ScriptedPrompts::callsOf(Kind kind) const {
    QList<Call> matching;
    for (const Call& call : calls_) {
        if (call.kind == kind) {
            matching << call;
        }
    }
    return matching;
}

std::optional<ScriptedPrompts::Answer> ScriptedPrompts::take(Kind kind, const QString& what) {
    if (answers_.isEmpty() || answers_.first().kind != kind) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected prompt: ") + what), __FILE__, __LINE__);
        return std::nullopt;
    }
    return answers_.takeFirst();
}

MessageAnswer ScriptedPrompts::message(const QString& text, const QString& title,
                                       platform::MessageIcon icon, MessageButtons buttons) {
    calls_ << Call{Kind::Message, text, platform::promptTitle(title), icon, buttons, {}, {}, {}};
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    const auto answer = take(Kind::Message, text);
    return answer ? answer->message : MessageAnswer::Cancel;
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString& title,
                                              const QString& defaultText) {
    calls_ << Call{Kind::Input, prompt, platform::promptTitle(title), {}, {}, defaultText, {}, {}};
    const auto answer = take(Kind::Input, prompt);
    return answer ? answer->text : std::nullopt;
}

std::optional<QString> ScriptedPrompts::password(const QString& prompt, const QString& title) {
    calls_ << Call{Kind::Password, prompt, platform::promptTitle(title), {}, {}, {}, {}, {}};
    const auto answer = take(Kind::Password, prompt);
    return answer ? answer->text : std::nullopt;
}

std::optional<QString> ScriptedPrompts::openFile(const platform::FileDialogOptions& options) {
    calls_ << Call{Kind::OpenFile, options.title, {}, {}, {}, {}, options, {}};
    const auto answer = take(Kind::OpenFile, QStringLiteral("open file"));
    return answer ? answer->text : std::nullopt;
}

std::optional<QString> ScriptedPrompts::saveFile(const platform::FileDialogOptions& options) {
    calls_ << Call{Kind::SaveFile, options.title, {}, {}, {}, {}, options, {}};
    const auto answer = take(Kind::SaveFile, QStringLiteral("save file"));
    return answer ? answer->text : std::nullopt;
}

void ScriptedPrompts::showText(const QString& title, const QString& text) {
    calls_ << Call{Kind::ShowText, text, title, {}, {}, {}, {}, {}};
}

std::optional<int> ScriptedPrompts::choose(const QString& question, const QString& title,
                                           const QStringList& choices) {
    calls_ << Call{Kind::Choice, question, platform::promptTitle(title), {}, {}, {}, {}, choices};
    const auto answer = take(Kind::Choice, question);
    return answer ? answer->choice : std::nullopt;
}

std::optional<platform::ConnectionChoice> ScriptedPrompts::chooseConnection(
    const platform::ConnectionChoice& offered) {
    calls_ << Call{Kind::Connection, {}, {}, {}, {}, offered.connectionString, {}, {}};
    const auto answer = take(Kind::Connection, QStringLiteral("connection dialog"));
    return answer ? answer->connection : std::nullopt;
}

int ScriptedPrompts::showDialog(QDialog& dialog) {
    calls_ << Call{Kind::Dialog, {}, dialog.windowTitle(), {}, {}, {}, {}, {}};
    const auto answer = take(Kind::Dialog, dialog.windowTitle());
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (answer && answer->dialog) {
        answer->dialog(dialog);
    }
    if (dialog.isVisible()) {
        dialog.reject();
    }
    return dialog.result();
}

}  // namespace tabrix::test
