#include <QSignalSpy>
#include <QTest>

#include "support/testregistry.h"
#include "vexatestform.h"

namespace {

VexaTextBox::DataFormat formatOf(int value) {
    return static_cast<VexaTextBox::DataFormat>(value);
}

}  // namespace

class TestVexaFormat : public QObject {
    Q_OBJECT

private slots:
    void rewritesAssignedTextAndPutsTheCaretAtTheEnd_data() {
        QTest::addColumn<int>("dataFormat");
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<QString>("shown");
        const int two = VexaTextBox::Twodigit;
        const int three = VexaTextBox::Threedigit;
        const int number = VexaTextBox::Number;
        QTest::newRow("Twodigit rounds") << two << "3.14159"
                                         << "3.14";
        QTest::newRow("Twodigit below one") << two << "0.5"
                                            << ".50";
        QTest::newRow("Twodigit not a number") << two << "abc"
                                               << "abc";
        QTest::newRow("Twodigit empty") << two << ""
                                        << "";
        QTest::newRow("Threedigit two decimals") << three << "2.5"
                                                 << "2.50";
        QTest::newRow("Threedigit three decimals") << three << "2.3456"
                                                   << "2.346";
        QTest::newRow("Number stops at letters") << number << "12abc"
                                                 << "12";
        QTest::newRow("Number of empty") << number << ""
                                         << "0";
        QTest::newRow("Number with exponent") << number << "-1.5e2"
                                              << "-150";
        QTest::newRow("Number hexadecimal") << number << "&H1F"
                                            << "31";
        QTest::newRow("Number large") << number << "1e30"
                                      << "1" + QString(30, u'0');
        QTest::newRow("lower") << int{VexaTextBox::lower} << "ABC"
                               << "abc";
        QTest::newRow("UPPER") << int{VexaTextBox::UPPER} << "abc"
                               << "ABC";
        QTest::newRow("Sentence") << int{VexaTextBox::Sentence} << "MiXed 1.5"
                                  << "MiXed 1.5";
        QTest::newRow("format outside the enumeration") << 9 << "MiXed"
                                                        << "MiXed";
    }
    void rewritesAssignedTextAndPutsTheCaretAtTheEnd() {
        QFETCH(int, dataFormat);
        QFETCH(QString, assigned);
        QFETCH(QString, shown);
        VexaTextBox box;
        box.setDataFormat(formatOf(dataFormat));
        box.txtNumber()->setText(QStringLiteral("previous text"));
        box.txtNumber()->setCursorPosition(0);
        box.setText(assigned);
        QCOMPARE(box.text(), shown);
        QCOMPARE(box.txtNumber()->text(), shown);
        QCOMPARE(box.selStart(), shown.size());
        QCOMPARE(box.selLength(), 0);
    }

    void onlyUpperRewritesTypedText_data() {
        QTest::addColumn<int>("dataFormat");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UPPER") << int{VexaTextBox::UPPER} << "abC"
                               << "ABC";
        QTest::newRow("lower") << int{VexaTextBox::lower} << "AbC"
                               << "AbC";
        QTest::newRow("Sentence") << int{VexaTextBox::Sentence} << "AbC"
                                  << "AbC";
        QTest::newRow("Twodigit") << int{VexaTextBox::Twodigit} << "1.5"
                                  << "1.5";
    }
    void onlyUpperRewritesTypedText() {
        QFETCH(int, dataFormat);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        VexaTestForm form;
        form.box->setDataFormat(formatOf(dataFormat));
        QVERIFY(form.showWithFocusInBox());
        typeText(form.txtNumber(), typed);
        QCOMPARE(form.box->text(), shown);
    }

    void changeFollowsTheUpperRewrite() {
        VexaTestForm form;
        form.box->setDataFormat(VexaTextBox::UPPER);
        QVERIFY(form.showWithFocusInBox());
        QStringList textsAtChange;
        connect(form.box, &VexaTextBox::Change, this,
                [&] { textsAtChange.append(form.box->text()); });
        typeText(form.txtNumber(), QStringLiteral("b"));
        QVERIFY(!textsAtChange.isEmpty());
        QCOMPARE(textsAtChange.last(), QStringLiteral("B"));
        // Typing inside the text goes on where it was.
        form.box->setSelStart(0);
        typeText(form.txtNumber(), QStringLiteral("a"));
        QCOMPARE(form.box->text(), QStringLiteral("AB"));
        QCOMPARE(form.txtNumber()->cursorPosition(), 1);
    }

    void changeIsRaisedOncePerChange() {
        VexaTestForm form;
        QVERIFY(form.showWithFocusInBox());
        QSignalSpy change(form.box, &VexaTextBox::Change);
        form.box->setText(QStringLiteral("abc"));
        QCOMPARE(change.size(), 1);
        typeText(form.txtNumber(), QStringLiteral("d"));
        QCOMPARE(change.size(), 2);
        form.box->setText(QStringLiteral("abcd"));
        QCOMPARE(change.size(), 2);
    }

    void enteringSelectsAll_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("by Tab") << false;
        QTest::newRow("by click") << true;
    }
    void enteringSelectsAll() {
        QFETCH(bool, byMouse);
        VexaTestForm form;
        form.box->setText(QStringLiteral("hello"));
        QVERIFY(form.showWithFocusInBox());
        form.validating->setFocus(Qt::TabFocusReason);
        QVERIFY(!form.txtNumber()->hasFocus());
        if (byMouse) {
            QTest::mouseClick(form.txtNumber(), Qt::LeftButton, {}, QPoint(4, 5));
        } else {
            QTest::keyClick(form.validating, Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QVERIFY(form.txtNumber()->hasFocus());
        QCOMPARE(form.box->selStart(), 0);
        QCOMPARE(form.box->selText(), QStringLiteral("hello"));
    }

    void clickSelectsAll() {
        VexaTestForm form;
        form.box->setText(QStringLiteral("hello"));
        QVERIFY(form.showWithFocusInBox());
        for (int click = 0; click < 2; ++click) {  // the second click lands on a selection
            QTest::mouseClick(form.txtNumber(), Qt::LeftButton, {}, QPoint(12, 5));
            QCOMPARE(form.box->selText(), QStringLiteral("hello"));
        }
    }

    void selectionMembers_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("readStart");
        QTest::addColumn<int>("readLength");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("replaced");  // after SelText "XY"
        QTest::newRow("caret") << 2 << 0 << 2 << 0 << ""
                               << "heXYllo";
        QTest::newRow("range") << 1 << 3 << 1 << 3 << "ell"
                               << "hXYo";
        QTest::newRow("start past the end") << 99 << 2 << 5 << 0 << ""
                                            << "helloXY";
        QTest::newRow("negative start") << -3 << 1 << 0 << 1 << "h"
                                        << "XYello";
        QTest::newRow("length past the end") << 1 << 99 << 1 << 4 << "ello"
                                             << "hXY";
        QTest::newRow("negative length") << 1 << -2 << 1 << 0 << ""
                                         << "hXYello";
    }
    void selectionMembers() {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, readStart);
        QFETCH(int, readLength);
        QFETCH(QString, selected);
        QFETCH(QString, replaced);
        VexaTextBox box;
        box.setText(QStringLiteral("hello"));
        box.setSelStart(start);
        box.setSelLength(length);
        QCOMPARE(box.selStart(), readStart);
        QCOMPARE(box.selLength(), readLength);
        QCOMPARE(box.selText(), selected);
        box.setSelText(QStringLiteral("XY"));
        QCOMPARE(box.text(), replaced);
    }
};

TABRIX_TEST_CLASS(TestVexaFormat)
#include "tst_vexaformat.moc"
