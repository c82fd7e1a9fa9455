/*
 * These tests check that the main window stays readable in any form colour and keeps its size when
 * given long texts. Helper functions sample a grabbed picture of the window: surfaceOf finds the
 * most common pixel colour in a rectangle, and strongestContrast finds the greatest contrast of
 * any pixel against a given colour. captionOf reads the text of a label, button or group box.
 * shownWindow loads a window on the shared fixture at 1280 by 800 pixels and returns null unless
 * Cust is listed in time. unreadableCaptions collects one line for each caption or arrow that
 * falls below its threshold.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "platform/editorcolors.h"
#include "platform/textpane.h"
#include "runner/resultview.h"
#include "runner/statementcaption.h"
#include "shell/formcolor.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;

namespace {

// The colour that covers most of a rectangle of the picture: what a caption stands on.
QColor surfaceOf(const QImage& picture, const QRect& area) {
    // Pixels are counted by their full QRgb value, so colours that differ only in alpha count as
    // different colours.
    QHash<QRgb, int> counts;
    // Clipping keeps reads inside the picture. An area wholly outside it leaves the loops empty,
    // and the result is then the colour made from 0.
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[picture.pixel(x, y)];
        }
    }
    QRgb most = 0;
    // Starting below any count lets the first entry win. Ties go to whichever entry QHash iterates
    // first, and Qt does not fix that order.
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return QColor::fromRgb(most);
}

// How far the most distinct pixel of a rectangle stands out from its surface: a drawn
// symbol shows, a blank panel gives 1.
double strongestContrast(const QImage& picture, const QRect& area, const QColor& surface) {
    // Starting at 1.0 makes an empty rectangle, or one with no pixel above 1, report 1.
    double strongest = 1.0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            strongest =
                std::max(strongest, platform::contrastRatio(picture.pixelColor(x, y), surface));
        }
    }
    return strongest;
}

// Any other widget gives an empty string, which the caller treats as having no caption.
QString captionOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return group->title();
    }
    return {};
}

}  // namespace

// The window stays legible and keeps its size whatever colour it takes and whatever it shows.
class TestWindowLook : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;

    // QVERIFY can only return without a value, so this helper signals failure by returning null,
    // and each caller checks the pointer with QVERIFY.
    std::unique_ptr<test::WindowHarness> shownWindow() {
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness->window.resize(1280, 800);
        harness->window.show();
        if (!QTest::qWaitForWindowExposed(&harness->window)) {
            return nullptr;
        }
        // qWaitFor polls, processing events, until the list is exactly Cust, or gives up after its
        // default timeout.
        if (!QTest::qWaitFor([&] { return harness->tableNames() == QStringList{"Cust"}; })) {
            return nullptr;
        }
        return harness;
    }

    // Every caption the picture shows, with the contrast of its text on what it stands on.
    static QStringList unreadableCaptions(shell::frmMain& window, const QColor& colour) {
        QStringList unreadable;
        // The picture is grabbed once per call, and every area below is mapped into the window's
        // coordinates so that it matches the picture's pixels.
        const QImage picture = window.grab().toImage();
        // Each check compares the text colour with the most common colour of the area, and records
        // the caption, the form colour and the ratio when the ratio is below 4.5.
        const auto check = [&](const QString& what, const QColor& text, const QRect& area) {
            const double ratio = platform::contrastRatio(text, surfaceOf(picture, area));
            if (ratio < 4.5) {
                unreadable << QStringLiteral("%1 on %2: %3").arg(what, colour.name()).arg(ratio);
            }
        };
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // Hidden and disabled widgets are skipped, so only what the current tab actually shows
            // is checked.
            if (!widget->isVisibleTo(&window) || !widget->isEnabled()) {
                continue;
            }
            const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            // Each tab's text is checked against its own tab rectangle, using the bar's WindowText
            // colour; continue keeps the bar itself from being checked as a single caption.
            if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
                for (int tab = 0; tab < tabs->count(); ++tab) {
                    const QRect tabArea(widget->mapTo(&window, tabs->tabRect(tab).topLeft()),
                                        tabs->tabRect(tab).size());
                    check(tabs->tabText(tab), tabs->palette().color(QPalette::WindowText), tabArea);
                }
                continue;
            }
            // Arrow buttons have no caption. Their frame is trimmed by 2 pixels on each side, and
            // some pixel must then reach a contrast of 3.0 against the panel, or the arrow counts
            // as unreadable.
            if (auto* arrow = qobject_cast<QToolButton*>(widget);
                arrow != nullptr && arrow->arrowType() != Qt::NoArrow) {
                const QColor panel = surfaceOf(picture, area.adjusted(2, 2, -2, -2));
                if (strongestContrast(picture, area.adjusted(2, 2, -2, -2), panel) < 3.0) {
                    unreadable
                        << QStringLiteral("%1 arrow on %2").arg(arrow->objectName(), colour.name());
                }
                continue;
            }
            const QString caption = captionOf(widget);
            if (caption.trimmed().isEmpty()) {
                continue;
            }
            // A button's panel may be shaded: what its caption stands on is the panel beside
            // the caption, not the colour that covers most of it.
            const bool panel = qobject_cast<QAbstractButton*>(widget) != nullptr &&
                               qobject_cast<QCheckBox*>(widget) == nullptr &&
                               qobject_cast<QRadioButton*>(widget) == nullptr;
            // For such a button the surface is one pixel, 4 pixels in from the left at the
            // vertical centre. A button at x 100, y 40, 100 pixels wide and 20 high is sampled at
            // (104, 49).
            const QRect surface = panel ? QRect(area.left() + 4, area.center().y(), 1, 1) : area;
            check(widget->objectName() + QLatin1Char(' ') + caption,
                  widget->palette().color(widget->foregroundRole()), surface);
        }
        return unreadable;
    }

private slots:
    // The table has one row, so a run of the generated select must report a record count of 1.
    void initTestCase() {
        fixture_ = std::make_unique<test::SqliteFixture>(
            QStringLiteral("create table Cust (ID integer, Name varchar(20), City varchar(20));"
                           "insert into Cust values (1, 'Ann', 'Leeds');"));
    }

    // The table is listed, and a select is built and run, so the field list, result grid and
    // statement caption are on screen before any colour is tried.
    void keepsEveryCaptionReadableOnEveryColour() {
        auto harness = shownWindow();
        QVERIFY(harness);
        harness->clickTable(QStringLiteral("Cust"));
        harness->ui().cdBldSel_Table->click();
        harness->ui().cdExecQry->click();
        QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("1"));

        // The extremes of the range, pure and mid colours, and a run of the window's own draws.
        QList<QColor> colours = {QColor(0, 0, 0),     QColor(251, 251, 251), QColor(0, 251, 0),
                                 QColor(251, 0, 0),   QColor(0, 0, 251),     QColor(125, 125, 125),
                                 QColor(0, 125, 251), QColor(251, 251, 0)};
        shell::FormColor& formColor = harness->window.formColor();
        // The fixed seed makes the 24 drawn colours the same on every run; sharing the generator
        // keeps it alive in the copied lambda.
        auto generator = std::make_shared<QRandomGenerator>(11);
        formColor.setRandomSource([generator] { return generator->generateDouble(); });
        for (int draw = 0; draw < 24; ++draw) {
            formColor.ChangeFormColor();
            colours << formColor.current();
        }
        QStringList unreadable;
        for (const QColor& colour : colours) {
            formColor.applyColor(colour);
            // Every tab is shown in turn, because widgets on hidden tabs are skipped by the
            // visibility check.
            for (int tab = 0; tab < harness->ui().SSTab1->count(); ++tab) {
                harness->ui().SSTab1->setCurrentIndex(tab);
                unreadable << unreadableCaptions(harness->window, colour);
            }
        }
        // A caption outside the tab widget is checked once per tab, so the same failure can appear
        // several times.
        unreadable.removeDuplicates();
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }

    // The colour can be kept: listings and runs then leave it, and the next start takes it.
    void keepsOneColourWhenAsked() {
        const QColor kept(20, 30, 60);
        {
            auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
            // A new window starts with the keep box unchecked.
            QVERIFY(!harness->ui().chKeepColor->isChecked());
            harness->window.formColor().applyColor(kept);
            // The box is checked after the colour is applied. Disconnecting, listing, building and
            // running must then all leave the palette at the kept colour.
            harness->ui().chKeepColor->click();
            harness->ui().CdDisConnect->click();
            harness->clickTable(QStringLiteral("Cust"));
            harness->ui().cdBldSel_Table->click();
            harness->ui().cdExecQry->click();
            QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("1"));
            QCOMPARE(harness->window.palette().color(QPalette::Window), kept);
        }
        // The first harness is destroyed at the end of the block, so this load is a new start that
        // must read back both the box and the colour.
        auto again = test::WindowHarness::loadedOn(fixture_->connectionString());
        QVERIFY(again->ui().chKeepColor->isChecked());
        QCOMPARE(again->window.palette().color(QPalette::Window), kept);
        // Cleared, the window takes a new colour at the next change, and so does the next start.
        again->ui().chKeepColor->click();
        // A fixed seed makes the change repeatable; the test requires only that the new colour
        // differs from the kept one.
        auto generator = std::make_shared<QRandomGenerator>(5);
        again->window.formColor().setRandomSource(
            [generator] { return generator->generateDouble(); });
        again->window.ChangeFormColor();
        QVERIFY(again->window.palette().color(QPalette::Window) != kept);
        // A third start shows that unchecking the box was stored as well.
        auto third = test::WindowHarness::loadedOn(fixture_->connectionString());
        QVERIFY(!third->ui().chKeepColor->isChecked());
    }

    void wrapsAndElidesALongStatement_data() {
        // Rows cover a short statement, a long one, and one word with no space to wrap at. They
        // also cover a statement split across CRLF lines. cut says whether the last caption line
        // must end in an ellipsis.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("select * from Cust") << false;
        QString words = QStringLiteral("select ");
        // Each repeat adds 21 characters for columns 0 to 9 and 22 for 10 to 39, so with the start
        // and end the statement has 888 characters.
        for (int column = 0; column < 40; ++column) {
            words += QStringLiteral("Cust.Name as name_%1, ").arg(column);
        }
        QTest::newRow("250 characters and more") << words + QStringLiteral("1 from Cust") << true;
        QTest::newRow("one unbroken word")
            << QStringLiteral("select '") + QString(3000, QLatin1Char('x')) +
                   QStringLiteral("' from Cust")
            << true;
        // The lines after the second are joined on the third, cut only when they do not fit.
        QTest::newRow("many lines")
            << QStringLiteral("select\r\nID,\r\nName,\r\nCity\r\nfrom Cust") << false;
    }
    // The caption must keep the whole statement and show it as its tooltip. It may use at most
    // kMaxLines lines, each fitting its width, and must not change the window's minimum size hint
    // or width.
    void wrapsAndElidesALongStatement() {
        QFETCH(QString, statement);
        QFETCH(bool, cut);
        auto harness = shownWindow();
        QVERIFY(harness);
        const QSize minimum = harness->window.minimumSizeHint();
        const int width = harness->window.width();
        // The statement is set into txOut through a TextPane made just for this call, and then
        // run.
        platform::TextPane(harness->ui().txOut).setText(statement);
        harness->ui().cdExecQry->click();
        QCoreApplication::processEvents();

        runner::StatementCaption* caption = harness->ui().dg_MainCaption;
        QCOMPARE(caption->statement(), statement);
        QCOMPARE(caption->toolTip(), statement);
        const QStringList lines = caption->text().split(QLatin1Char('\n'));
        QVERIFY(lines.size() <= runner::StatementCaption::kMaxLines);
        // The last line ends with the horizontal ellipsis only in the rows marked as cut.
        QCOMPARE(lines.last().endsWith(QChar(0x2026)), cut);
        if (!cut) {
            // simplified turns every run of whitespace, including CRLF, into a single space, so a
            // caption that joins lines still matches the statement.
            QCOMPARE(caption->text().simplified(), QString(statement).simplified());
        }
        for (const QString& line : lines) {
            QVERIFY(caption->fontMetrics().horizontalAdvance(line) <= caption->width());
        }
        QCOMPARE(harness->window.minimumSizeHint(), minimum);
        QCOMPARE(harness->window.width(), width);
    }

    // A status message of 2000 characters must not raise the minimum size hint or widen the window
    // beyond the 1280 pixels set in shownWindow.
    void keepsItsSizeForALongStatusMessage() {
        auto harness = shownWindow();
        QVERIFY(harness);
        const QSize minimum = harness->window.minimumSizeHint();
        harness->window.ShowStatus(QString(2000, QLatin1Char('m')));
        QCoreApplication::processEvents();
        QCOMPARE(harness->window.minimumSizeHint(), minimum);
        QCOMPARE(harness->window.width(), 1280);
    }
};

TABRIX_TEST_CLASS(TestWindowLook)
#include "tst_windowlook.moc"
