/*
 * Drives a VexaTextBox through its properties, its meta-object, its sizing and its signals, and
 * checks that each reaches the inner TxtNumber line edit as expected. Each slot builds its own
 * box, so no state passes from one test to the next, and data-driven slots run once for each row
 * of their _data function. Properties are put by name through setProperty, the way a container
 * reaches them. QSignalSpy counts PropertyChanged, Resize, Change, Show and Paint. Tests that need
 * geometry, focus or painting show the box and wait for it to be exposed before they look.
 */
#include <QLineEdit>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <cmath>
#include <limits>

#include "support/testregistry.h"
#include "vexatextbox.h"

class TestVexaTextBox : public QObject {
    Q_OBJECT

private slots:
    // A fresh box must hold TxtNumber as its only child widget, at the origin, with the values a
    // container reads before any put: Alltype, Sentence, zero bounds, and no device context or
    // controls.
    void newControlHoldsOneTextBoxAtTheCorner() {
        VexaTextBox box;
        // findChildren counts every descendant widget, so a count of 1 also rules out any widget
        // created inside TxtNumber.
        QCOMPARE(box.findChildren<QWidget*>().size(), 1);
        QLineEdit* txt = box.findChild<QLineEdit*>(QStringLiteral("TxtNumber"));
        QCOMPARE(txt, box.txtNumber());
        QCOMPARE(txt->pos(), QPoint(0, 0));
        QCOMPARE(txt->font().family(), QStringLiteral("Arial"));
        QCOMPARE(txt->font().pointSizeF(), 8.25);
        QCOMPARE(box.dataType(), VexaTextBox::Alltype);
        QCOMPARE(box.dataFormat(), VexaTextBox::Sentence);
        QCOMPARE(box.minValue(), 0.0);
        QCOMPARE(box.maxValue(), 0.0);
        QCOMPARE(box.title(), QString());
        QCOMPARE(box.hDC(), 0);
        QCOMPARE(box.hasDC(), false);
        QCOMPARE(box.controls(), nullptr);
        // These two are read by name through the meta-object, not through accessors.
        QCOMPARE(box.property("MultiLine").toBool(), false);
        QCOMPARE(box.property("MaxLength").toInt(), 0);
    }

    // Designer lists an enumeration property by its names only when the meta-object knows them.
    void enumerationsAreKnownByName_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("DataType") << "DataType"
                                  << QStringList{"Alltype", "AlphaNumeric", "Numeric", "WholeNos"};
        QTest::newRow("DataFormat")
            << "DataFormat"
            << QStringList{"Sentence", "UPPER", "lower", "Twodigit", "Threedigit", "Number"};
    }
    // The meta-property must be an enumeration whose type name equals the property name and whose
    // keys, in value order, match the row's list one for one.
    void enumerationsAreKnownByName() {
        QFETCH(QString, property);
        QFETCH(QStringList, names);
        const QMetaObject& meta = VexaTextBox::staticMetaObject;
        const QMetaProperty metaProperty =
            meta.property(meta.indexOfProperty(qPrintable(property)));
        QVERIFY(metaProperty.isEnumType());
        const QMetaEnum enumeration = metaProperty.enumerator();
        QCOMPARE(QString::fromLatin1(enumeration.name()), property);
        QCOMPARE(enumeration.keyCount(), names.size());
        // valueToKey looks a key up by its number, so this also proves the values run 0, 1, 2 and
        // so on without gaps; for example, DataFormat value 3 must be Twodigit.
        for (int value = 0; value < names.size(); ++value) {
            QCOMPARE(QString::fromLatin1(enumeration.valueToKey(value)), names.at(value));
        }
    }

    // Each row holds the property put by name, the value put, and what reading it back must give
    // where that differs from the put.
    void putsTellTheContainer_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("readBack");
        const auto row = [](const char* property, const QVariant& value, const QVariant& back) {
            QTest::newRow(property) << QString::fromLatin1(property) << value << back;
        };
        row("Text", QStringLiteral("xyz"), QStringLiteral("xyz"));
        row("Enabled", false, false);
        // With the caret at 0 and nothing selected, a put of SelText inserts Q; the read-back
        // expects an empty selection afterwards, not the text that was put.
        row("SelText", QStringLiteral("Q"), QString());
        row("SelStart", 1, 1);
        row("SelLength", 2, 2);
        row("DataType", QVariant::fromValue(VexaTextBox::Numeric),
            QVariant::fromValue(VexaTextBox::Numeric));
        row("MaxLength", 5, 5);
        row("MinValue", -2.5, -2.5);
        row("MaxValue", 12.5, 12.5);
        row("Title", QStringLiteral("Qty"), QStringLiteral("Qty"));
        row("ToolTipText", QStringLiteral("tip"), QStringLiteral("tip"));
        // Only the first character of the put string is kept, so "*#" reads back as "*".
        row("PasswordChar", QStringLiteral("*#"), QStringLiteral("*"));
        row("hDC", 1234, 1234);
        row("HasDC", true, true);
        row("ForeColor", QColor(Qt::red), QColor(Qt::red));
        // Controls holds a QObject pointer; the application object serves as a non-null object to
        // compare by identity.
        row("Controls", QVariant::fromValue<QObject*>(qApp), QVariant::fromValue<QObject*>(qApp));
        row("BorderStyle", 0, 0);
        row("BackStyle", 1, 1);
        row("BackColor", QColor(Qt::yellow), QColor(Qt::yellow));
        row("Font", QFont(QStringLiteral("Courier"), 12), QFont(QStringLiteral("Courier"), 12));
        row("Locked", true, true);
        row("Appearance", 0, 0);
        row("Alignment", 2, 2);
        row("DataFormat", QVariant::fromValue(VexaTextBox::UPPER),
            QVariant::fromValue(VexaTextBox::UPPER));
    }
    // Each put of a declared property must raise PropertyChanged exactly once, with the property's
    // name as its first argument.
    void putsTellTheContainer() {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QVariant, readBack);
        VexaTextBox box;
        // The text and the caret are set before the spy exists, so these puts are not counted, and
        // the SelText, SelStart and SelLength rows have text to work on.
        box.setText(QStringLiteral("abcd"));
        box.setSelStart(0);
        QSignalSpy changed(&box, &VexaTextBox::PropertyChanged);
        // QObject::setProperty returns true only for a property the meta-object declares; for a
        // dynamic property it would return false.
        QVERIFY(box.setProperty(qPrintable(property), value));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), property);
        QCOMPARE(box.property(qPrintable(property)), readBack);
    }

    void maxValueKeepsOnlyValuesAboveZero_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("readBack");
        QTest::newRow("negative") << -5.0 << 0.0;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("positive") << 12.5 << 12.5;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }
    // MaxValue keeps only positive numbers, and anything else, including zero and NaN, is stored
    // as 0. For example, -5 reads back as 0, while 12.5 stays 12.5.
    void maxValueKeepsOnlyValuesAboveZero() {
        QFETCH(double, value);
        QFETCH(double, readBack);
        VexaTextBox box;
        box.setMaxValue(value);
        QCOMPARE(box.maxValue(), readBack);
    }

    // Each setter on the box must be forwarded to TxtNumber: enabled state, read-only, tool tip,
    // echo mode and mask character, palette colours, horizontal alignment and frame.
    void membersReachTxtNumber() {
        VexaTextBox box;
        QLineEdit* txt = box.txtNumber();
        box.setControlEnabled(false);
        QVERIFY(!box.isEnabled());
        // isEnabledTo(&box) ignores the box's own state, so this shows that TxtNumber itself was
        // disabled, not merely cut off by a disabled parent.
        QVERIFY(!txt->isEnabledTo(&box));
        box.setControlEnabled(true);
        QVERIFY(box.isEnabled() && txt->isEnabled());
        box.setLocked(true);
        QVERIFY(txt->isReadOnly());
        box.setToolTipText(QStringLiteral("tip"));
        QCOMPARE(txt->toolTip(), QStringLiteral("tip"));
        box.setPasswordChar(QStringLiteral("#"));
        QCOMPARE(txt->echoMode(), QLineEdit::Password);
        // The mask character is read back through the style hint the line edit uses, and compared
        // as a character code.
        QCOMPARE(txt->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, txt),
                 int{'#'});
        // An empty PasswordChar turns masking off again.
        box.setPasswordChar(QString());
        QCOMPARE(txt->echoMode(), QLineEdit::Normal);
        box.setForeColor(QColor(Qt::red));
        QCOMPARE(txt->palette().color(QPalette::Text), QColor(Qt::red));
        box.setBackColor(QColor(Qt::blue));
        QCOMPARE(txt->palette().color(QPalette::Base), QColor(Qt::blue));
        // Alignment 1 must give right alignment; the mask drops the vertical flags that QLineEdit
        // adds.
        box.setAlignment(1);
        QCOMPARE(txt->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        box.setBorderStyle(0);
        QVERIFY(!txt->hasFrame());
    }

    // MaxLength 0, or less, means no limit; any other value holds both typed and assigned text.
    void maxLengthLimitsTheText_data() {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<int>("readBack");
        QTest::addColumn<int>("assigned");  // characters assigned through Text
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("afterTyping");  // after typing two more at the end
        QTest::newRow("short") << 3 << 3 << 5 << 3 << 3;
        QTest::newRow("15 bits") << 32767 << 32767 << 40000 << 32767 << 32767;
        QTest::newRow("beyond 15 bits") << 100000 << 100000 << 99999 << 99999 << 100000;
        QTest::newRow("beyond 15 bits, cut") << 100000 << 100000 << 100005 << 100000 << 100000;
        QTest::newRow("no limit") << 0 << 0 << 100000 << 100000 << 100002;
        QTest::newRow("negative is no limit") << -5 << 0 << 40000 << 40000 << 40002;
    }
    // Sets MaxLength, assigns a run of 7s through Text, then types 89 at the caret, checking the
    // length after each step. For example, a limit of 3 with 5 assigned keeps 3, and typing then
    // adds nothing.
    void maxLengthLimitsTheText() {
        QFETCH(int, maxLength);
        QFETCH(int, readBack);
        QFETCH(int, assigned);
        QFETCH(int, kept);
        QFETCH(int, afterTyping);
        VexaTextBox box;
        box.setMaxLength(maxLength);
        // A negative limit reads back as 0, the value for no limit.
        QCOMPARE(box.maxLength(), readBack);
        box.setText(QString(assigned, u'7'));
        QCOMPARE(box.text().size(), kept);
        // Typing needs a shown, exposed window with focus; the key clicks then go straight to
        // TxtNumber.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        // Putting the caret after the kept text makes the two typed characters append; with no
        // limit, 100000 characters become 100002.
        box.setSelStart(kept);
        QTest::keyClicks(box.txtNumber(), QStringLiteral("89"));
        QCOMPARE(box.text().size(), afterTyping);
    }

    // Sizes in twips, 15 to a pixel; TxtNumber is one pixel (15 twips) shorter than the control.
    void sizeKeepsTheMinimum_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSizeF>("extent");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("below the minimum") << 200.0 << 100.0 << QSizeF(400, 310) << QSize(27, 21);
        QTest::newRow("above the minimum")
            << 3000.0 << 600.0 << QSizeF(3000, 600) << QSize(200, 40);
        QTest::newRow("between pixels") << 1000.0 << 400.0 << QSizeF(1000, 400) << QSize(67, 27);
        QTest::newRow("not a number") << std::nan("") << 310.0 << QSizeF(400, 310) << QSize(27, 21);
    }
    // Size takes twips and lifts each side to a minimum of 400 by 310; a NaN side falls back to
    // that minimum too. It stores the result as extentTwips and sizes the widget in pixels. For
    // example, 1000 by 400 twips is 66.67 by 26.67 pixels, shown as 67 by 27.
    void sizeKeepsTheMinimum() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QSizeF, extent);
        QFETCH(QSize, pixels);
        VexaTextBox box;
        // Resize must not be raised, either by Size or by the showing that follows it.
        QSignalSpy resized(&box, &VexaTextBox::Resize);
        box.Size(static_cast<float>(width), static_cast<float>(height));
        QCOMPARE(box.extentTwips(), extent);
        QCOMPARE(box.size(), pixels);
        // TxtNumber fills the whole width and one pixel less than the height, so 67 by 27 gives 67
        // by 26.
        QCOMPARE(box.txtNumber()->geometry(), QRect(0, 0, pixels.width(), pixels.height() - 1));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Showing the box must not change the stored twips, so the extent is checked again after
        // exposure.
        QCOMPARE(box.extentTwips(), extent);
        QCOMPARE(resized.size(), 0);
    }

    // A resize in pixels is fed back into twips at 15 per pixel, so 150 by 30 gives 2250 by 450. A
    // resize below the minimum is lifted to 27 by 21 pixels.
    void resizeInPixelsKeepsTheMinimum() {
        VexaTextBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.resize(150, 30);
        QCOMPARE(box.extentTwips(), QSizeF(2250, 450));
        QCOMPARE(box.txtNumber()->geometry(), QRect(0, 0, 150, 29));
        box.resize(10, 5);
        QCOMPARE(box.size(), QSize(27, 21));
        QCOMPARE(box.txtNumber()->geometry(), QRect(0, 0, 27, 20));
    }

    // TextWidth measures the widest line, so a shorter line before CR LF adds nothing. TextHeight
    // adds one line height for each line, so two lines measure exactly twice one. Empty text is 0
    // wide.
    void textMetricsMeasureLines() {
        VexaTextBox box;
        QCOMPARE(box.TextWidth(QString()), 0.0f);
        QCOMPARE(box.TextWidth(QStringLiteral("ab\r\nabcd")),
                 box.TextWidth(QStringLiteral("abcd")));
        QVERIFY(box.TextWidth(QStringLiteral("abcd")) > box.TextWidth(QStringLiteral("ab")));
        QCOMPARE(box.TextHeight(QStringLiteral("a\nb")), 2 * box.TextHeight(QStringLiteral("a")));
    }

    // AsyncRead must accept any arguments, including a negative value and the short form, and
    // leave the text and both signals untouched.
    void asyncReadDoesNothing() {
        VexaTextBox box;
        box.setText(QStringLiteral("kept"));
        QSignalSpy changed(&box, &VexaTextBox::PropertyChanged);
        QSignalSpy change(&box, &VexaTextBox::Change);
        box.AsyncRead(QStringLiteral("http://example.invalid/a.png"), 1, QStringLiteral("Picture"),
                      3);
        box.AsyncRead(QString(), -1);
        // Calling it by name shows that AsyncRead can be invoked through the meta-object with only
        // its two leading arguments.
        QVERIFY(QMetaObject::invokeMethod(&box, "AsyncRead", Q_ARG(QString, QStringLiteral("x")),
                                          Q_ARG(int, 0)));
        QCOMPARE(box.text(), QStringLiteral("kept"));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(change.size(), 0);
    }

    // Show is raised once for each show call, including after a hide. Paint comes only once the
    // window is exposed and painted, hence the waiting QTRY_VERIFY.
    void showAndPaintAreRaised() {
        VexaTextBox box;
        QSignalSpy shown(&box, &VexaTextBox::Show);
        QSignalSpy painted(&box, &VexaTextBox::Paint);
        box.show();
        QCOMPARE(shown.size(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTRY_VERIFY(painted.size() > 0);
        box.hide();
        box.show();
        QCOMPARE(shown.size(), 2);
    }
};

TABRIX_TEST_CLASS(TestVexaTextBox)
#include "tst_vexatextbox.moc"
