#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QDialog;

namespace tabrix::platform {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct FileDialogOptions {
    QString title;
    QString defaultExtension;  // "*.mdb" style or "mdb"; added when the user types none
    QStringList filters;       // "Access files (*.mdb)" style, the first one chosen
    QString fileName;          // the file the dialog starts on
    bool mayBeNew = false;     // an open dialog also takes the name of a file not made yet
    // A save dialog asks before it names a file that exists; not for a file to add to.
    bool confirmOverwrite = true;
};

// What the connection dialog gives back.
struct ConnectionChoice {
    QString connectionString;
    QString providerName;
};

// Every modal exchange with the user. The program shows Qt dialogs; tests answer from a script.
// An empty title stands for the application's title.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual MessageAnswer message(const QString& text, const QString& title,
                                  MessageIcon icon = MessageIcon::None,
                                  MessageButtons buttons = MessageButtons::Ok) = 0;
    // The typed text, or nothing when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText = {}) = 0;
    // Like input, but the typed characters are not shown.
    virtual std::optional<QString> password(const QString& prompt, const QString& title) = 0;
    virtual std::optional<QString> openFile(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> saveFile(const FileDialogOptions& options) = 0;
    virtual void beep() = 0;
    // Shows a text read-only, whole, with its length and a button that copies it, in a
    // viewer the user closes.
    virtual void showText(const QString& title, const QString& text) = 0;
    // Asks a question whose answers are the choices, one button each, the first the
    // default: the index of the one chosen, or nothing when the question was cancelled.
    virtual std::optional<int> choose(const QString& question, const QString& title,
                                      const QStringList& choices) = 0;
    // The connection dialog, starting from the connection offered (its driver or data
    // source and the keys it names; nothing when its string is empty): a connection string
    // and provider, or nothing when cancelled.
    virtual std::optional<ConnectionChoice> chooseConnection(const ConnectionChoice& offered) = 0;
    // Shows a dialog of a subsystem's own modally; its result code (QDialog::Accepted when
    // the user confirmed it).
    virtual int showDialog(QDialog& dialog) = 0;
};

// The title a prompt shows: the given one, or the application's title when it is empty.
QString promptTitle(const QString& title);

}  // namespace tabrix::platform
