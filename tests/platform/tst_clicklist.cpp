/*
 * Checks that ClickList emits clicked once for each user action that picks an entry: a left click,
 * even on the entry already current, and keys that move the current row or extend the selection. A
 * right click, the second press of a double click, a key that moves nothing and changes made by
 * program calls emit nothing, while click() emits it on request. init() builds and shows a new
 * three-entry list before every test, so each spy starts from zero.
 */
#include <QSignalSpy>
#include <QTest>

#include "platform/clicklist.h"
#include "support/testregistry.h"

using tabrix::platform::ClickList;

// Every click in a list is a click, whether or not it changes the selection.
class TestClickList : public QObject {
    Q_OBJECT

    std::unique_ptr<ClickList> list_;

    // The centre of a row's rectangle, in the viewport's coordinates where the mouse events are
    // sent.
    QPoint centreOf(int row) const { return list_->visualItemRect(list_->item(row)).center(); }

private slots:
    void init() {
        list_ = std::make_unique<ClickList>();
        list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list_->addItems(
            {QStringLiteral("Cust"), QStringLiteral("Orders"), QStringLiteral("Lines")});
        list_->resize(200, 200);
        list_->show();
        // Row rectangles and mouse events need a laid-out window that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
    }

    void hearsEveryMouseClick() {
        QSignalSpy clicks(list_.get(), &ClickList::clicked);
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, centreOf(1));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(list_->currentRow(), 1);
        // The same entry again changes nothing, and is a click all the same.
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, centreOf(1));
        QCOMPARE(clicks.size(), 2);
        QTest::mouseClick(list_->viewport(), Qt::RightButton, {}, centreOf(0));
        QCOMPARE(clicks.size(), 2);
    }

    void hearsOneClickForADoubleClick() {
        QSignalSpy clicks(list_.get(), &ClickList::clicked);
        QSignalSpy doubleClicks(list_.get(), &QListWidget::itemDoubleClicked);
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, centreOf(2));
        // The single click counts once; the double click must raise itemDoubleClicked without
        // adding a second click.
        QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, centreOf(2));
        QCOMPARE(doubleClicks.size(), 1);
        QCOMPARE(clicks.size(), 1);
    }

    void hearsTheKeysThatMoveOrSelect() {
        list_->setFocus();
        list_->setCurrentRow(0);
        QSignalSpy clicks(list_.get(), &ClickList::clicked);
        QTest::keyClick(list_.get(), Qt::Key_Down);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(list_->currentRow(), 1);
        QTest::keyClick(list_.get(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(clicks.size(), 2);
        QCOMPARE(list_->selectedItems().size(), 2);
        // After Shift+Down the current row is 2; Home moves it to row 0, which is why the Up that
        // follows moves nothing.
        QTest::keyClick(list_.get(), Qt::Key_Home);
        QCOMPARE(clicks.size(), 3);
        // A key that moves nothing is no click.
        QTest::keyClick(list_.get(), Qt::Key_Up);
        QCOMPARE(clicks.size(), 3);
    }

    void hearsNothingTheProgramDoes() {
        QSignalSpy clicks(list_.get(), &ClickList::clicked);
        list_->setCurrentRow(2);
        list_->selectAll();
        list_->clear();
        QCOMPARE(clicks.size(), 0);
        // click() emits clicked directly, unlike the selection calls above.
        list_->click();
        QCOMPARE(clicks.size(), 1);
    }
};

TABRIX_TEST_CLASS(TestClickList)
#include "tst_clicklist.moc"
