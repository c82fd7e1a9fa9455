#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "platform/prompts.h"

namespace tabrix::test {

// Prompts that answer from a script and record every call. A message box with only an OK
// button is answered OK without a script; every other prompt needs a queued answer of its
// kind, and a prompt that finds none fails the running test and is answered as cancelled.
class ScriptedPrompts : public platform::Prompts {
public:
    enum class Kind {
        Message,
        Input,
        Password,
        OpenFile,
        SaveFile,
        ShowText,
        Choice,
        Connection,
        Dialog
    };
    // What the user does in a dialog shown through showDialog, which is shown meanwhile; a
    // dialog the script leaves open is cancelled.
    using DialogScript = std::function<void(QDialog&)>;

    struct Call {
        Kind kind;
        QString text;   // message text, prompt, viewer text
        QString title;  // as shown, the application's title standing for an empty one
        platform::MessageIcon icon = platform::MessageIcon::None;
        platform::MessageButtons buttons = platform::MessageButtons::Ok;
        QString defaultText;  // the default text, the connection string offered
        platform::FileDialogOptions file;
        QStringList choices;
    };

    void answerMessage(platform::MessageAnswer answer);
    void answerInput(std::optional<QString> answer);
    void answerPassword(std::optional<QString> answer);
    void answerOpenFile(std::optional<QString> answer);
    void answerSaveFile(std::optional<QString> answer);
    // The index of the choice the user picks; nothing cancels the question.
    void answerChoice(std::optional<int> answer);
    void answerConnection(std::optional<platform::ConnectionChoice> answer);
    void answerDialog(DialogScript script);

    const QList<Call>& calls() const { return calls_; }
    QList<Call> callsOf(Kind kind) const;
    void clearCalls() { calls_.clear(); }
    int beeps() const { return beeps_; }
    bool allAnswered() const { return answers_.isEmpty(); }

    platform::MessageAnswer message(const QString& text, const QString& title,
                                    platform::MessageIcon icon,
                                    platform::MessageButtons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> password(const QString& prompt, const QString& title) override;
    std::optional<QString> openFile(const platform::FileDialogOptions& options) override;
    std::optional<QString> saveFile(const platform::FileDialogOptions& options) override;
    void beep() override { ++beeps_; }
    void showText(const QString& title, const QString& text) override;
    std::optional<int> choose(const QString& question, const QString& title,
                              const QStringList& choices) override;
    std::optional<platform::ConnectionChoice> chooseConnection(
        const platform::ConnectionChoice& offered) override;
    int showDialog(QDialog& dialog) override;

private:
    struct Answer {
        Kind kind;
        platform::MessageAnswer message = platform::MessageAnswer::Cancel;
        std::optional<QString> text;
        std::optional<platform::ConnectionChoice> connection;
        DialogScript dialog;
        std::optional<int> choice;
    };
    std::optional<Answer> take(Kind kind, const QString& what);

    QList<Answer> answers_;
    QList<Call> calls_;
    int beeps_ = 0;
};

}  // namespace tabrix::test
