#include <QSignalSpy>
#include <QTest>

#include "support/testregistry.h"
#include "vexatestform.h"

namespace {

// Lets the checks queued for after a focus change run.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

const QString kBeep = QStringLiteral("beep");

QString message(const QString& text) {
    return QStringLiteral("Orders: ") + text;
}

}  // namespace

class TestVexaBounds : public QObject {
    Q_OBJECT

private slots:
    // Tab moves to a line edit that asks for validation; a click moves to a button that does not.
    void leavingTheBox_data() {
        QTest::addColumn<bool>("validates");
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<bool>("focusInBox");
        const QString less = QStringLiteral(" Value cannot be less than ");
        const QString more = QStringLiteral(" Value cannot be more than ");

        QTest::newRow("validated below min") << true << 5.0 << 0.0 << "Qty"
                                             << "3" << QStringList{kBeep} << "5" << true;
        QTest::newRow("validated empty below min") << true << 5.0 << 0.0 << ""
                                                   << "" << QStringList{kBeep} << "5" << true;
        QTest::newRow("validated not a number below min")
            << true << 2.5 << 0.0 << ""
            << "abc" << QStringList{kBeep} << "2.5" << true;
        QTest::newRow("validated above max")
            << true << 0.0 << 100.0 << ""
            << "150" << QStringList{kBeep, message(more + "100")} << "100" << false;
        QTest::newRow("validated min above max") << true << 10.0 << 5.0 << ""
                                                 << "7" << QStringList{kBeep} << "10" << true;
        QTest::newRow("validated within bounds") << true << 5.0 << 100.0 << ""
                                                 << "5" << QStringList{} << "5" << false;

        QTest::newRow("not validated below min")
            << false << 5.0 << 0.0 << "Qty"
            << "3" << QStringList{kBeep, message("Qty" + less + "5")} << "3" << true;
        QTest::newRow("not validated empty counts as 0")
            << false << 5.0 << 0.0 << "Qty"
            << "" << QStringList{kBeep, message("Qty" + less + "5")} << "" << true;
        QTest::newRow("not validated above max")
            << false << 0.0 << 100.0 << ""
            << "150" << QStringList{kBeep, message(more + "100")} << "100" << false;
        QTest::newRow("not validated min above max")
            << false << 10.0 << 5.0 << ""
            << "7" << QStringList{kBeep, message(less + "10"), kBeep, message(more + "5")} << "5"
            << true;
        QTest::newRow("not validated fractional max")
            << false << 0.0 << 12.5 << "Rate"
            << "13" << QStringList{kBeep, message("Rate" + more + "12.5")} << "12.5" << false;
        QTest::newRow("not validated large max")
            << false << 0.0 << 1e30 << ""
            << "2e30" << QStringList{kBeep, message(more + "1" + QString(30, u'0'))}
            << "1" + QString(30, u'0') << false;
        QTest::newRow("not validated large min")
            << false << 1e30 << 0.0 << ""
            << "1" << QStringList{kBeep, message(less + "1" + QString(30, u'0'))} << "1" << true;
        QTest::newRow("not validated negative min")
            << false << -2.0 << 0.0 << ""
            << "-3" << QStringList{kBeep, message(less + "-2")} << "-3" << true;
        QTest::newRow("no min with negative text") << false << 0.0 << 0.0 << ""
                                                   << "-3" << QStringList{} << "-3" << false;
    }
    void leavingTheBox() {
        QFETCH(bool, validates);
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, reported);
        QFETCH(QString, textAfter);
        QFETCH(bool, focusInBox);
        VexaTestForm form;
        form.box->setMinValue(minValue);
        form.box->setMaxValue(maxValue);
        form.box->setTitle(title);
        form.box->setText(text);
        QVERIFY(form.showWithFocusInBox());
        QList<bool> validateEvents;
        connect(form.box, &VexaTextBox::Validate, this,
                [&validateEvents](bool& cancel) { validateEvents.append(cancel); });
        QWidget* target = validates ? static_cast<QWidget*>(form.validating) : form.skipping;
        if (validates) {
            QTest::keyClick(form.txtNumber(), Qt::Key_Tab);
        } else {
            QTest::mouseClick(form.skipping, Qt::LeftButton);
        }
        settle();
        QCOMPARE(form.notifier.log, reported);
        QCOMPARE(form.box->text(), textAfter);
        QCOMPARE(form.txtNumber()->hasFocus(), focusInBox);
        QCOMPARE(target->hasFocus(), !focusInBox);
        QCOMPARE(validateEvents.size(), validates ? 1 : 0);
    }

    void validateHandlerHasTheLastWord_data() {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hostCancel");
        QTest::addColumn<bool>("cancelSeen");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("host lets a corrected value go") << 5.0 << "3" << false << true << "5";
        QTest::newRow("host keeps a valid value") << 0.0 << "abc" << true << false << "abc";
    }
    void validateHandlerHasTheLastWord() {
        QFETCH(double, minValue);
        QFETCH(QString, text);
        QFETCH(bool, hostCancel);
        QFETCH(bool, cancelSeen);
        QFETCH(QString, textAfter);
        VexaTestForm form;
        form.box->setMinValue(minValue);
        form.box->setText(text);
        QVERIFY(form.showWithFocusInBox());
        QList<bool> seen;
        connect(form.box, &VexaTextBox::Validate, this, [&seen, hostCancel](bool& cancel) {
            seen.append(cancel);
            cancel = hostCancel;
        });
        QTest::keyClick(form.txtNumber(), Qt::Key_Tab);
        settle();
        QCOMPARE(seen, QList<bool>{cancelSeen});
        QCOMPARE(form.box->text(), textAfter);
        QCOMPARE(form.txtNumber()->hasFocus(), hostCancel);
        QCOMPARE(form.notifier.log, cancelSeen ? QStringList{kBeep} : QStringList{});
    }

    // The click that asked for the focus must not reach its button while validation keeps it.
    void clickKeptOutByValidationDoesNotClick() {
        VexaTestForm form;
        form.box->setMinValue(5);
        form.box->setText(QStringLiteral("3"));
        QVERIFY(form.showWithFocusInBox());
        QSignalSpy clicked(form.saving, &QPushButton::clicked);
        QTest::mouseClick(form.saving, Qt::LeftButton);
        settle();
        QCOMPARE(clicked.size(), 0);
        QVERIFY(form.txtNumber()->hasFocus());
        QCOMPARE(form.box->text(), QStringLiteral("5"));
        QTest::mouseClick(form.saving, Qt::LeftButton);
        settle();
        QCOMPARE(clicked.size(), 1);
        QVERIFY(form.saving->hasFocus());
    }

    void validateControlsValidatesTheFocusedBox() {
        VexaTestForm form;
        form.box->setMinValue(5);
        form.box->setText(QStringLiteral("3"));
        QVERIFY(form.showWithFocusInBox());
        QVERIFY(!form.box->ValidateControls());
        QCOMPARE(form.box->text(), QStringLiteral("5"));
        QCOMPARE(form.notifier.log, QStringList{kBeep});
        form.skipping->setFocus();
        settle();
        form.box->setText(QStringLiteral("3"));
        form.notifier.log.clear();
        QVERIFY(form.box->ValidateControls());
        QCOMPARE(form.box->text(), QStringLiteral("3"));
        QCOMPARE(form.notifier.log, QStringList{});
    }

    // Switching to another window leaves the focus where it was within the form.
    void otherWindowIsNoLeaving() {
        VexaTestForm form;
        form.box->setMinValue(5);
        form.box->setText(QStringLiteral("3"));
        QVERIFY(form.showWithFocusInBox());
        form.box->setSelStart(1);
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        settle();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        settle();
        QCOMPARE(form.notifier.log, QStringList{});
        QCOMPARE(form.box->text(), QStringLiteral("3"));
        QVERIFY(form.txtNumber()->hasFocus());
        QCOMPARE(form.box->selStart(), 1);  // coming back does not select all
        QCOMPARE(form.box->selLength(), 0);
    }
};

TABRIX_TEST_CLASS(TestVexaBounds)
#include "tst_vexabounds.moc"
