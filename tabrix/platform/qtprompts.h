#pragma once

#include "platform/prompts.h"

class QWidget;

namespace tabrix::platform {

// Prompts as Qt dialogs, each modal to the given window.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> password(const QString& prompt, const QString& title) override;
    std::optional<QString> openFile(const FileDialogOptions& options) override;
    std::optional<QString> saveFile(const FileDialogOptions& options) override;
    void beep() override;
    void showText(const QString& title, const QString& text) override;
    std::optional<int> choose(const QString& question, const QString& title,
                              const QStringList& choices) override;
    std::optional<ConnectionChoice> chooseConnection(const ConnectionChoice& offered) override;
    int showDialog(QDialog& dialog) override;

private:
    std::optional<QString> askText(const QString& prompt, const QString& title,
                                   const QString& defaultText, bool hidden);
    std::optional<QString> fileDialog(const FileDialogOptions& options, bool forSaving);

    QWidget* owner_;
};

}  // namespace tabrix::platform
