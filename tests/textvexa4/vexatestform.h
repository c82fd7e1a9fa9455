#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "recordingnotifier.h"
#include "vexatextbox.h"

// Types each character as a key press; characters beyond ASCII as keys that only carry text.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Sends text as an input method commits it (after a dead key, a compose sequence or IBus).
inline void commitText(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// A shown, active form titled "Orders": a VexaTextBox that reports to a recording notifier,
// then in tab order a line edit and a button that ask for validation and a button that does not.
class VexaTestForm : public QWidget {
public:
    VexaTestForm()
        : box(new VexaTextBox(this)),
          validating(new QLineEdit(this)),
          saving(new QPushButton(QStringLiteral("Save"), this)),
          skipping(new QPushButton(QStringLiteral("Skip"), this)) {
        setWindowTitle(QStringLiteral("Orders"));
        skipping->setProperty("CausesValidation", false);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addWidget(validating);
        layout->addWidget(saving);
        layout->addWidget(skipping);
        box->setNotifier(&notifier);
    }

    // Shows the form and puts the focus into the box's TxtNumber; false when that failed.
    bool showWithFocusInBox() {
        show();
        QApplication::setActiveWindow(this);
        activateWindow();
        if (!QTest::qWaitForWindowActive(this)) {
            return false;
        }
        box->setFocus(Qt::OtherFocusReason);
        return box->txtNumber()->hasFocus();
    }

    QLineEdit* txtNumber() const { return box->txtNumber(); }

    RecordingNotifier notifier;
    VexaTextBox* box;
    QLineEdit* validating;
    QPushButton* saving;
    QPushButton* skipping;
};
