// How VexaTextBox handles the events of TxtNumber: keys, focus, clicks, changes and the bounds.
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>

#include <optional>

#include "keyfilter.h"
#include "notifier.h"
#include "vexanumbers.h"
#include "vexatextbox.h"

namespace {

constexpr QChar kDeleteCharacter(0x7F);

// The character code a key types, or nothing for keys that type none (Delete among them).
std::optional<int> typedCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty() || text.at(0) == kDeleteCharacter) {
        return std::nullopt;
    }
    return text.at(0).unicode();
}

// A key press that types the character code, for codes a host handler put in place of the key.
QKeyEvent keyEventForCharacter(int code, Qt::KeyboardModifiers modifiers) {
    Qt::Key key = Qt::Key_unknown;
    if (code == 8) {
        key = Qt::Key_Backspace;
    } else if (code == 13) {
        key = Qt::Key_Return;
    } else if (code == 27) {
        key = Qt::Key_Escape;
    } else if (code >= 32 && code < 127) {
        key = static_cast<Qt::Key>(QChar(code).toUpper().unicode());
    }
    // Without Ctrl and Alt, TxtNumber reads it as typing rather than as a shortcut.
    const Qt::KeyboardModifiers typing =
        modifiers & ~(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeyEvent(QEvent::KeyPress, key, typing, QString(QChar(code)));
}

// Whether focus arriving at the widget asks for the validation of the control it leaves: the
// dynamic property "CausesValidation" of the widget or of its nearest ancestor that has it, true
// when none has it. Looking at ancestors lets a host set it on a composite widget.
bool causesValidation(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant value = w->property("CausesValidation");
        if (value.isValid()) {
            return value.toBool();
        }
        if (w->isWindow()) {
            break;
        }
    }
    return true;
}

// Eats mouse presses until control returns to the event loop. When a click moved the focus away
// and validation took it back, the press is still on its way to the clicked widget.
class PendingPressBlocker : public QObject {
public:
    static void install() {
        auto* blocker = new PendingPressBlocker;
        QCoreApplication::instance()->installEventFilter(blocker);
        QTimer::singleShot(0, blocker, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        return event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonDblClick;
    }
};

bool isWindowSwitch(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

}  // namespace

bool VexaTextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_txt || m_forwarding) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress:
            return handleKeyPress(*static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            return handleInputMethod(*static_cast<QInputMethodEvent*>(event));
        case QEvent::FocusIn:
            handleFocusIn(*static_cast<QFocusEvent*>(event));
            return false;
        case QEvent::FocusOut:
            // TxtNumber settles first (it drops its selection), so that focus handed back to it
            // arrives afterwards and sticks.
            forwardToTextBox(*event);
            handleFocusOut(*static_cast<QFocusEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease: {
            const auto& mouse = *static_cast<QMouseEvent*>(event);
            if (mouse.button() != Qt::LeftButton ||
                !m_txt->rect().contains(mouse.position().toPoint())) {
                return false;
            }
            // After TxtNumber's own handling, which may drop the selection.
            forwardToTextBox(*event);
            selectAllText();
            return true;
        }
        default:
            return false;
    }
}

void VexaTextBox::forwardToTextBox(QEvent& event) {
    const QScopedValueRollback<bool> forwarding(m_forwarding, true);
    QCoreApplication::sendEvent(m_txt, &event);
}

bool VexaTextBox::handleKeyPress(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) {
        return false;  // moves the focus; neither a key down nor a typed character of the box
    }
    int keyCode = event.key();
    emit KeyDown(keyCode);
    const std::optional<int> typed = typedCharacter(event);
    if (!typed) {
        if (keyCode == event.key()) {
            return false;
        }
        if (keyCode != 0) {
            QKeyEvent replaced(QEvent::KeyPress, keyCode, event.modifiers());
            forwardToTextBox(replaced);
        }
        return true;
    }
    int keyAscii = textvexa4::filterKeyAscii(m_dataType, *typed, m_txt->text());
    emit KeyPress(keyAscii);
    if (keyAscii == *typed) {
        return false;
    }
    if (keyAscii > 0 && keyAscii <= 0xFFFF) {
        QKeyEvent replaced = keyEventForCharacter(keyAscii, event.modifiers());
        forwardToTextBox(replaced);
    }
    return true;
}

// Text that an input method commits (after a dead key, a compose sequence, ...) arrives without
// key presses, so each of its characters goes through the key filter and KeyPress here. The event
// is taken apart: first what it replaces and the end of the old preedit text, then the committed
// characters one by one, so that each is filtered against the text the ones before it left, and
// last the new preedit text, which is not part of the text until it is committed.
bool VexaTextBox::handleInputMethod(const QInputMethodEvent& event) {
    const QString committed = event.commitString();
    if (committed.isEmpty()) {
        return false;
    }
    QInputMethodEvent replacing;
    replacing.setCommitString(QString(), event.replacementStart(), event.replacementLength());
    forwardToTextBox(replacing);
    for (const char32_t code : committed.toUcs4()) {
        typeCommittedCharacter(code);
    }
    if (!event.preeditString().isEmpty() || !event.attributes().isEmpty()) {
        QInputMethodEvent preedit(event.preeditString(), event.attributes());
        forwardToTextBox(preedit);
    }
    return true;
}

void VexaTextBox::typeCommittedCharacter(char32_t character) {
    const auto code = static_cast<int>(character);
    int keyAscii = textvexa4::filterKeyAscii(m_dataType, code, m_txt->text());
    emit KeyPress(keyAscii);
    if (keyAscii == code) {
        QInputMethodEvent typed;
        typed.setCommitString(QString::fromUcs4(&character, 1));
        forwardToTextBox(typed);
    } else if (keyAscii > 0 && keyAscii <= 0xFFFF) {
        QKeyEvent replaced = keyEventForCharacter(keyAscii, Qt::NoModifier);
        forwardToTextBox(replaced);
    }
}

// Focus arriving selects all, except when TxtNumber only gets back the focus that it had when
// its window was left, or comes back from a pop-up such as its context menu.
void VexaTextBox::handleFocusIn(const QFocusEvent& event) {
    const bool returning = event.reason() == Qt::PopupFocusReason ||
                           (event.reason() == Qt::ActiveWindowFocusReason && m_leftForOtherWindow);
    m_leftForOtherWindow = false;
    if (!returning) {
        selectAllText();
    }
}

void VexaTextBox::selectAllText() {
    m_txt->setSelection(0, static_cast<int>(m_txt->text().size()));
}

void VexaTextBox::onTextChanged() {
    if (m_dataFormat == UPPER) {
        const QString upper = m_txt->text().toUpper();
        if (upper != m_txt->text()) {
            const int caret = m_txt->cursorPosition();
            m_txt->setText(upper);
            m_txt->setCursorPosition(std::min(caret, static_cast<int>(upper.size())));
        }
    }
    emit Change();
}

void VexaTextBox::handleFocusOut(const QFocusEvent& event) {
    if (event.reason() == Qt::ActiveWindowFocusReason) {
        m_leftForOtherWindow = true;
    }
    if (isWindowSwitch(event.reason())) {
        return;  // the window lost activation; within the form the focus has not moved
    }
    // Qt has already made the new widget the focus widget, but not yet told it.
    QWidget* next = QApplication::focusWidget();
    if (next == nullptr || next->window() != window() || isAncestorOf(next)) {
        return;
    }
    if (causesValidation(next) && validateTextBox()) {
        if (event.reason() == Qt::MouseFocusReason) {
            PendingPressBlocker::install();
        }
        m_txt->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Once the focus change is complete, as message boxes must not open in the middle of it.
    QMetaObject::invokeMethod(this, &VexaTextBox::checkBoundsAfterLeaving, Qt::QueuedConnection);
}

bool VexaTextBox::ValidateControls() {
    return !m_txt->hasFocus() || !validateTextBox();
}

bool VexaTextBox::validateTextBox() {
    bool cancel = false;
    if (m_minValue != 0 && textvexa4::Val(m_txt->text()) < m_minValue) {
        notifier().beep();
        m_txt->setText(textvexa4::numberText(m_minValue));
        cancel = true;
    }
    emit Validate(cancel);
    return cancel;
}

void VexaTextBox::checkBoundsAfterLeaving() {
    if (m_minValue != 0 && textvexa4::Val(m_txt->text()) < m_minValue) {
        notifier().beep();
        showBoundMessage(m_title + QStringLiteral(" Value cannot be less than ") +
                         textvexa4::numberText(m_minValue));
        m_txt->setFocus(Qt::OtherFocusReason);
    }
    if (m_maxValue > 0 && textvexa4::Val(m_txt->text()) > m_maxValue) {
        notifier().beep();
        m_txt->setText(textvexa4::numberText(m_maxValue));
        showBoundMessage(m_title + QStringLiteral(" Value cannot be more than ") +
                         textvexa4::numberText(m_maxValue));
    }
}

void VexaTextBox::showBoundMessage(const QString& text) {
    notifier().exclamation(window(), text, window()->windowTitle());
}
