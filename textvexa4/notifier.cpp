#include "notifier.h"

#include <QApplication>
#include <QMessageBox>

namespace textvexa4 {
namespace {

class DialogNotifier final : public Notifier {
public:
    void beep() override { QApplication::beep(); }
    void exclamation(QWidget* parent, const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }
};

}  // namespace

Notifier::~Notifier() = default;

Notifier& dialogNotifier() {
    static DialogNotifier notifier;
    return notifier;
}

}  // namespace textvexa4
