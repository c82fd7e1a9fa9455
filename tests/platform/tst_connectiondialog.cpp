#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include "platform/connectiondialog.h"
#include "platform/connectionform.h"
#include "support/testregistry.h"

using namespace tabrix::platform;

// The connection dialog: what it offers first, what it remembers, and how it lays out.
class TestConnectionDialog : public QObject {
    Q_OBJECT

    static QStringList labelsOf(const QList<ConnectionEntry>& entries) {
        QStringList labels;
        for (const ConnectionEntry& entry : entries) {
            labels << entry.label;
        }
        return labels;
    }

    static int indexOf(const QComboBox* list, const QString& start) {
        for (int index = 0; index < list->count(); ++index) {
            if (list->itemText(index).startsWith(start)) {
                return index;
            }
        }
        return -1;
    }

private slots:
    void offersDatabaseFilesFirst() {
        const QList<ConnectionEntry> entries = connectionEntries(
            {QStringLiteral("FreeTDS"), QStringLiteral("PostgreSQL Unicode"),
             QStringLiteral("Microsoft Access Driver (*.mdb)"), QStringLiteral("SQLite3")},
            {{QStringLiteral("Sales"), QStringLiteral("PostgreSQL Unicode")}});
        QCOMPARE(labelsOf(entries),
                 QStringList({"SQLite3", "Microsoft Access Driver (*.mdb)",
                              "SQL Server (SQLOLEDB.1, through FreeTDS)", "FreeTDS",
                              "PostgreSQL Unicode", "Data source Sales (PostgreSQL Unicode)"}));
        QCOMPARE(entryToOffer(entries, QString()), 0);
        QCOMPARE(entryToOffer(entries, QStringLiteral("FreeTDS")), 3);
        QCOMPARE(entryToOffer(entries, QStringLiteral("a driver since removed")), 0);
        QCOMPARE(entryToOffer({}, QStringLiteral("FreeTDS")), -1);
    }

    void remembersTheEntryButNeverThePassword() {
        {
            ConnectionDialog dialog;
            auto* list = dialog.findChild<QComboBox*>();
            const int postgres = indexOf(list, QStringLiteral("PostgreSQL"));
            if (postgres < 0) {
                QSKIP("the PostgreSQL ODBC driver is not installed");
            }
            list->setCurrentIndex(postgres);
            for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
                if (field->echoMode() == QLineEdit::Password) {
                    field->setText(QStringLiteral("s3cret-word"));
                }
            }
            dialog.accept();
        }
        ConnectionDialog again;
        QVERIFY(
            again.findChild<QComboBox*>()->currentText().startsWith(QStringLiteral("PostgreSQL")));
        QSettings settings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix"));
        settings.sync();
        QFile stored(settings.fileName());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY(!stored.readAll().contains("s3cret-word"));
    }

    // The file row keeps its label beside its field when the server rows come and go.
    void keepsTheFileLabelBesideItsField() {
        QSettings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix")).clear();
        ConnectionDialog dialog;
        auto* list = dialog.findChild<QComboBox*>();
        const int server = indexOf(list, QStringLiteral("PostgreSQL"));
        if (server < 0 || list->count() < 2) {
            QSKIP("needs a file driver and the PostgreSQL ODBC driver");
        }
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int fileEntry = list->currentIndex();
        const int height = dialog.height();
        list->setCurrentIndex(server);
        list->setCurrentIndex(fileEntry);
        QCoreApplication::processEvents();
        auto* fileRow = dialog.findChild<QWidget*>(QStringLiteral("fileRow"));
        QLabel* label = nullptr;
        for (QLabel* candidate : dialog.findChildren<QLabel*>()) {
            if (candidate->text() == QStringLiteral("Database &file")) {
                label = candidate;
            }
        }
        QVERIFY(fileRow && label);
        const int middle = label->geometry().center().y();
        QVERIFY2(middle >= fileRow->geometry().top() && middle <= fileRow->geometry().bottom(),
                 qPrintable(QStringLiteral("label at %1, field from %2 to %3")
                                .arg(middle)
                                .arg(fileRow->geometry().top())
                                .arg(fileRow->geometry().bottom())));
        QCOMPARE(dialog.height(), height);
    }
};

TABRIX_TEST_CLASS(TestConnectionDialog)
#include "tst_connectiondialog.moc"
