#include "platform/qtprompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/clipboard.h"
#include "platform/connectiondialog.h"

namespace tabrix::platform {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

MessageAnswer answerOf(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        default:
            return MessageAnswer::Cancel;
    }
}

// The text as the viewer shows it: a text box lays out a line at a time, and a line of
// millions of characters would keep it busy for many seconds, so a longer line is shown
// wrapped into lines of this many characters, as a narrow window would wrap it. Copy takes
// the text as it is.
constexpr qsizetype kViewedLineChars = 1000;

QString viewedText(const QString& text) {
    QString viewed;
    viewed.reserve(text.size() + text.size() / kViewedLineChars + 1);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            lineStart = i + 1;
        } else if (i - lineStart >= kViewedLineChars && !ch.isLowSurrogate()) {
            viewed += QLatin1Char('\n');
            lineStart = i;
        }
        viewed += ch;
    }
    return viewed;
}

// "*.mdb" and "mdb" both name the extension "mdb".
QString bareExtension(const QString& extension) {
    QString bare = extension;
    while (bare.startsWith(QLatin1Char('*')) || bare.startsWith(QLatin1Char('.'))) {
        bare.remove(0, 1);
    }
    return bare;
}

}  // namespace

MessageAnswer QtPrompts::message(const QString& text, const QString& title, MessageIcon icon,
                                 MessageButtons buttons) {
    QMessageBox box(boxIcon(icon), promptTitle(title), text, boxButtons(buttons), owner_);
    return answerOf(box.exec());
}

std::optional<QString> QtPrompts::askText(const QString& prompt, const QString& title,
                                          const QString& defaultText, bool hidden) {
    QInputDialog dialog(owner_);
    dialog.setWindowTitle(promptTitle(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setTextEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title,
                                        const QString& defaultText) {
    return askText(prompt, title, defaultText, false);
}

std::optional<QString> QtPrompts::password(const QString& prompt, const QString& title) {
    return askText(prompt, title, {}, true);
}

std::optional<QString> QtPrompts::fileDialog(const FileDialogOptions& options, bool forSaving) {
    QFileDialog dialog(owner_, options.title);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving || options.mayBeNew ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
    if (!options.filters.isEmpty()) {
        dialog.setNameFilters(options.filters);
    }
    dialog.setDefaultSuffix(bareExtension(options.defaultExtension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    if (!options.fileName.isEmpty()) {
        dialog.selectFile(options.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

std::optional<QString> QtPrompts::openFile(const FileDialogOptions& options) {
    return fileDialog(options, false);
}

std::optional<QString> QtPrompts::saveFile(const FileDialogOptions& options) {
    return fileDialog(options, true);
}

void QtPrompts::beep() {
    QApplication::beep();
}

void QtPrompts::showText(const QString& title, const QString& text) {
    QDialog viewer(owner_);
    viewer.setWindowTitle(promptTitle(title.trimmed()));
    auto* layout = new QVBoxLayout(&viewer);
    auto* view = new QPlainTextEdit(&viewer);
    view->setReadOnly(true);
    // Read-only, the text still takes the keys that move through it: Ctrl+Home, Ctrl+End,
    // the Page keys and the arrows.
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setPlainText(viewedText(text));
    layout->addWidget(view);
    auto* footer = new QHBoxLayout;
    footer->addWidget(
        new QLabel(QLocale().toString(text.size()) + QStringLiteral(" characters"), &viewer));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &viewer);
    QPushButton* copy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    QObject::connect(copy, &QPushButton::clicked, &viewer, [&text] { putOnClipboard(text); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &viewer, &QDialog::reject);
    footer->addWidget(buttons, 1);
    layout->addLayout(footer);
    viewer.resize(720, 420);
    viewer.exec();
}

std::optional<int> QtPrompts::choose(const QString& question, const QString& title,
                                     const QStringList& choices) {
    QMessageBox box(QMessageBox::Question, promptTitle(title), question, QMessageBox::Cancel,
                    owner_);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices) {
        QPushButton* button = box.addButton(choice, QMessageBox::AcceptRole);
        if (buttons.isEmpty()) {
            box.setDefaultButton(button);
        }
        buttons << button;
    }
    box.exec();
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return chosen < 0 ? std::nullopt : std::optional<int>(static_cast<int>(chosen));
}

std::optional<ConnectionChoice> QtPrompts::chooseConnection(const ConnectionChoice& offered) {
    ConnectionDialog dialog(owner_);
    dialog.offer(offered);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choice();
}

int QtPrompts::showDialog(QDialog& dialog) {
    if (dialog.parentWidget() == nullptr && owner_ != nullptr) {
        dialog.setParent(owner_, dialog.windowFlags());
    }
    return dialog.exec();
}

}  // namespace tabrix::platform
