/*
 * Qt Test cases for how VexaTextBox filters keyboard input by its data type, and for how a host's
 * KeyDown and KeyPress handlers can see and rewrite the codes. Each case builds a VexaTestForm,
 * sets text and a data type on its box, and shows the form with focus in the box. It then enters
 * input through the line edit from txtNumber(), either as key clicks or as text committed by an
 * input method. The handlers get the code by reference, so assigning to it is how a host replaces
 * or swallows a key. Two private helpers take the entry function as an argument, so one data table
 * runs once for typed keys and once for committed text.
 */
#include <QTest>

#include "support/testregistry.h"
#include "vexatestform.h"

namespace {

// The cast does no range check, so a row can use 7, a value outside the enumeration, to test how
// the box treats an unknown type.
VexaTextBox::DataType dataTypeOf(int value) {
    return static_cast<VexaTextBox::DataType>(value);
}

}  // namespace

class TestVexaKeys : public QObject {
    Q_OBJECT

private slots:
    // In each row the initial text starts fully selected, so the first accepted character replaces
    // it. "shown" is the box text after all of "typed" is entered.
    void filtersTypedCharactersByDataType_data() {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The column holds plain ints so that out-of-range values fit; dataTypeOf turns them back
        // into the enum.
        const int all = VexaTextBox::Alltype;
        const int alpha = VexaTextBox::AlphaNumeric;
        const int numeric = VexaTextBox::Numeric;
        const int whole = VexaTextBox::WholeNos;
        QTest::newRow("Numeric digits and point") << numeric << ""
                                                  << "12.5"
                                                  << "12.5";
        // Only the first point is kept: "1.2.3" loses its second point and becomes "1.23".
        QTest::newRow("Numeric second point") << numeric << ""
                                              << "1.2.3"
                                              << "1.23";
        // The point is refused even though the selected "1.5" would be replaced, so the one-point
        // check looks at the whole current text, not at what would remain.
        QTest::newRow("Numeric point over a selected point") << numeric << "1.5"
                                                             << "."
                                                             << "1.5";
        QTest::newRow("Numeric digit over the selection") << numeric << "1.5"
                                                          << "7"
                                                          << "7";
        // Under Numeric a minus is accepted at any position and more than once.
        QTest::newRow("Numeric minus anywhere") << numeric << ""
                                                << "1-2-"
                                                << "1-2-";
        QTest::newRow("Numeric letters") << numeric << ""
                                         << "1a2B"
                                         << "12";
        // The blank survives because its code is 32.
        QTest::newRow("Numeric blank") << numeric << ""
                                       << "1 2"
                                       << "1 2";
        // Characters with codes of 128 and above are refused under Numeric, WholeNos and
        // AlphaNumeric, but Alltype keeps them.
        QTest::newRow("Numeric code 128 up") << numeric << ""
                                             << "1\u00e9"
                                             << "1";
        // WholeNos keeps the sign and the digits but drops the point: "-1.5" becomes "-15".
        QTest::newRow("WholeNos point") << whole << ""
                                        << "-1.5"
                                        << "-15";
        // AlphaNumeric keeps letters, digits, plus and minus, and drops underscore, comma and
        // point.
        QTest::newRow("AlphaNumeric") << alpha << ""
                                      << "aZ9_,+-."
                                      << "aZ9+-";
        QTest::newRow("AlphaNumeric code 128 up") << alpha << ""
                                                  << "\u00e9"
                                                  << "";
        QTest::newRow("WholeNos code 128 up") << whole << ""
                                              << "\u00e9"
                                              << "";
        QTest::newRow("Alltype") << all << ""
                                 << "a_,.\u00e9"
                                 << "a_,.\u00e9";
        // With an unknown type every printable character is refused; only the blank passes, as a
        // code of 32.
        QTest::newRow("type outside the enumeration") << 7 << ""
                                                      << "a1 .b"
                                                      << " ";
    }
    // typeText sends one key click for each character of the row's text.
    void filtersTypedCharactersByDataType() { checkFilter(typeText); }

    // Text that an input method commits in one go meets the rules of typed keys.
    void filtersCommittedTextByDataType_data() { filtersTypedCharactersByDataType_data(); }
    void filtersCommittedTextByDataType() { checkFilter(commitText); }

    // Codes of 32 and below pass under every data type and reach the host unchanged.
    void controlCodesPass_data() {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("keyAscii");
        QTest::addColumn<QString>("shown");
        QTest::newRow("erase under Numeric")
            << int{VexaTextBox::Numeric} << int{Qt::Key_Backspace} << 8 << "1";
        QTest::newRow("Enter under Numeric")
            << int{VexaTextBox::Numeric} << int{Qt::Key_Return} << 13 << "12";
        QTest::newRow("blank under WholeNos")
            << int{VexaTextBox::WholeNos} << int{Qt::Key_Space} << 32 << "12 ";
        QTest::newRow("erase under AlphaNumeric")
            << int{VexaTextBox::AlphaNumeric} << int{Qt::Key_Backspace} << 8 << "1";
        QTest::newRow("Escape under a type outside the enumeration")
            << 7 << int{Qt::Key_Escape} << 27 << "12";
    }
    void controlCodesPass() {
        QFETCH(int, dataType);
        QFETCH(int, key);
        QFETCH(int, keyAscii);
        QFETCH(QString, shown);
        VexaTestForm form;
        form.box->setText(QStringLiteral("12"));
        form.box->setDataType(dataTypeOf(dataType));
        QVERIFY(form.showWithFocusInBox());
        // This moves the caret to the end and clears the select-all made on focus. Without it,
        // Backspace would erase both characters instead of one.
        form.box->setSelStart(2);
        QList<int> seen;
        connect(form.box, &VexaTextBox::KeyPress, this, [&seen](int& code) { seen.append(code); });
        QTest::keyClick(form.txtNumber(), static_cast<Qt::Key>(key));
        // KeyPress must fire exactly once, with the plain ASCII code, so the filter left the
        // control code as it was.
        QCOMPARE(seen, QList<int>{keyAscii});
        QCOMPARE(form.box->text(), shown);
    }

    // The host still gets a KeyPress for a refused key, but with 0. KeyDown reports the Qt key
    // code, 65 for "a", and KeyPress reports the character code, 49 for "1".
    void hostSeesKeyDownThenKeyPressWithZeroForSwallowedKeys() {
        VexaTestForm form;
        form.box->setDataType(VexaTextBox::Numeric);
        QVERIFY(form.showWithFocusInBox());
        QStringList events;
        connect(form.box, &VexaTextBox::KeyDown, this,
                [&events](int& code) { events.append(QStringLiteral("down %1").arg(code)); });
        connect(form.box, &VexaTextBox::KeyPress, this,
                [&events](int& code) { events.append(QStringLiteral("press %1").arg(code)); });
        QTest::keyClicks(form.txtNumber(), QStringLiteral("a1"));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(events, (QStringList{"down 65", "press 0", "down 49", "press 49"}));
        QCOMPARE(form.box->text(), QStringLiteral("1"));
    }

    // What a host's KeyPress handler leaves in KeyAscii is what TxtNumber receives.
    void hostKeyPressHandlerDecides_data() {
        // The handler rewrites a code equal to "from" into "to" and leaves every other code alone.
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("shown");
        const int all = VexaTextBox::Alltype;
        QTest::newRow("swallows") << all << "abc" << int{'b'} << 0 << "ac";
        QTest::newRow("replaces") << all << "abc" << int{'b'} << int{'X'} << "aXc";
        // Turning "c" into 8 makes it an erase, so "ab" loses "b" and the result is "a".
        QTest::newRow("replaces with erase") << all << "abc" << int{'c'} << 8 << "a";
        // Numeric refuses "a" first, so the handler sees 0 and puts back "7", which is inserted as
        // given. The data-type filter therefore runs before the host.
        QTest::newRow("puts back a refused key")
            << int{VexaTextBox::Numeric} << "1a" << 0 << int{'7'} << "17";
        // A code of 0x10000 inserts nothing in place of "b", leaving "a".
        QTest::newRow("code beyond 16 bits") << all << "ab" << int{'b'} << 0x10000 << "a";
    }
    void hostKeyPressHandlerDecides() { checkHostKeyPressHandler(typeText); }

    void hostKeyPressHandlerDecidesCommittedText_data() { hostKeyPressHandlerDecides_data(); }
    void hostKeyPressHandlerDecidesCommittedText() { checkHostKeyPressHandler(commitText); }

    // Each committed character is a KeyPress of its own; no key went down.
    void committedTextRaisesKeyPressForEachCharacter() {
        VexaTestForm form;
        form.box->setDataType(VexaTextBox::Numeric);
        QVERIFY(form.showWithFocusInBox());
        QStringList events;
        connect(form.box, &VexaTextBox::KeyDown, this,
                [&events](int& code) { events.append(QStringLiteral("down %1").arg(code)); });
        connect(form.box, &VexaTextBox::KeyPress, this,
                [&events](int& code) { events.append(QStringLiteral("press %1").arg(code)); });
        commitText(form.txtNumber(), QStringLiteral("a1\u00e9"));
        QCOMPARE(events, (QStringList{"press 0", "press 49", "press 0"}));
        QCOMPARE(form.box->text(), QStringLiteral("1"));
    }

    // What the input method replaces goes, and its new preedit text stays out of the text.
    void committedTextKeepsTheInputMethodEdit() {
        VexaTestForm form;
        form.box->setText(QStringLiteral("12"));
        form.box->setDataType(VexaTextBox::Numeric);
        QVERIFY(form.showWithFocusInBox());
        form.box->setSelStart(2);
        QInputMethodEvent event(QStringLiteral("\u00b4"), {});
        event.setCommitString(QStringLiteral("x3"), -1, 1);
        QApplication::sendEvent(form.txtNumber(), &event);
        // Numeric drops the committed "x" and keeps "3", so the text is "13" with the caret after
        // it. The preedit text is not in the result.
        QCOMPARE(form.box->text(), QStringLiteral("13"));
        QCOMPARE(form.box->selStart(), 2);
    }

    // Keys that type nothing raise only KeyDown; a host's code there is the key TxtNumber gets.
    void hostKeyDownHandlerDecidesKeysWithoutCharacter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("hostKey");  // -1: the host leaves the code alone
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("caret");
        // The caret sits between "1" and "2". Delete removes "2", and Delete swallowed with 0
        // changes nothing.
        QTest::newRow("Delete") << int{Qt::Key_Delete} << -1 << "1" << 1;
        QTest::newRow("Delete swallowed") << int{Qt::Key_Delete} << 0 << "12" << 1;
        // Home moves the caret to 0. When the host rewrites the code to End, the caret goes to 2
        // instead.
        QTest::newRow("Home") << int{Qt::Key_Home} << -1 << "12" << 0;
        QTest::newRow("Home turned into End") << int{Qt::Key_Home} << int{Qt::Key_End} << "12" << 2;
    }
    void hostKeyDownHandlerDecidesKeysWithoutCharacter() {
        QFETCH(int, key);
        QFETCH(int, hostKey);
        QFETCH(QString, shown);
        QFETCH(int, caret);
        VexaTestForm form;
        form.box->setText(QStringLiteral("12"));
        form.box->setDataType(VexaTextBox::Numeric);
        QVERIFY(form.showWithFocusInBox());
        form.box->setSelStart(1);
        QList<int> keysDown;
        connect(form.box, &VexaTextBox::KeyDown, this, [&keysDown, hostKey](int& code) {
            keysDown.append(code);
            if (hostKey >= 0) {
                code = hostKey;
            }
        });
        int keysPressed = 0;
        connect(form.box, &VexaTextBox::KeyPress, this, [&keysPressed](int&) { ++keysPressed; });
        QTest::keyClick(form.txtNumber(), static_cast<Qt::Key>(key));
        // KeyDown must fire once and see the Qt key value, such as Qt::Key_Delete, not a character
        // code.
        QCOMPARE(keysDown, QList<int>{key});
        QCOMPARE(keysPressed, 0);
        QCOMPARE(form.box->text(), shown);
        QCOMPARE(form.txtNumber()->cursorPosition(), caret);
    }

private:
    using TextEntry = void (*)(QWidget*, const QString&);

    // This reads the current row of either filter table. The entry function decides whether the
    // text arrives as key clicks or as one committed string.
    void checkFilter(TextEntry enter) {
        QFETCH(int, dataType);
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        VexaTestForm form;
        form.box->setText(initial);
        form.box->setDataType(dataTypeOf(dataType));
        QVERIFY(form.showWithFocusInBox());  // selects all of the initial text
        enter(form.txtNumber(), typed);
        QCOMPARE(form.box->text(), shown);
    }

    // The box starts empty, and one KeyPress handler applies the row's from-to rewrite before the
    // entry function runs.
    void checkHostKeyPressHandler(TextEntry enter) {
        QFETCH(int, dataType);
        QFETCH(QString, typed);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, shown);
        VexaTestForm form;
        form.box->setDataType(dataTypeOf(dataType));
        QVERIFY(form.showWithFocusInBox());
        connect(form.box, &VexaTextBox::KeyPress, this, [from, to](int& code) {
            if (code == from) {
                code = to;
            }
        });
        enter(form.txtNumber(), typed);
        QCOMPARE(form.box->text(), shown);
    }
};

TABRIX_TEST_CLASS(TestVexaKeys)
#include "tst_vexakeys.moc"
