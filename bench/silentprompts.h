/*
 * Answers every prompt of the application without showing anything, so a benchmark never waits for
 * a person. Messages, inputs and choices print their text to standard error and return Cancel or
 * nothing. The remaining prompts stay silent.
 */
#pragma once

#include <cstdio>

#include "platform/prompts.h"

namespace tabrix::bench {

// Prompts for a benchmark: nothing should ask; whatever does is printed and cancelled.
class SilentPrompts : public platform::Prompts {
public:
    platform::MessageAnswer message(const QString& text, const QString&, platform::MessageIcon,
                                    platform::MessageButtons) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return platform::MessageAnswer::Cancel;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override {
        std::fprintf(stderr, "input: %s\n", qPrintable(prompt));
        return std::nullopt;
    }
    // Password, file and connection prompts print nothing and return an empty optional.
    std::optional<QString> password(const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(const platform::FileDialogOptions&) override { return {}; }
    std::optional<QString> saveFile(const platform::FileDialogOptions&) override { return {}; }
    void beep() override {}
    void showText(const QString&, const QString&) override {}
    std::optional<int> choose(const QString& question, const QString&,
                              const QStringList&) override {
        std::fprintf(stderr, "%s\n", qPrintable(question));
        return std::nullopt;
    }
    std::optional<platform::ConnectionChoice> chooseConnection(
        const platform::ConnectionChoice&) override {
        return {};
    }
    // 0 is QDialog::Rejected, so the dialog counts as cancelled without being shown.
    int showDialog(QDialog&) override { return 0; }
};

}  // namespace tabrix::bench
