#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "demoform.h"
#include "support/testregistry.h"
#include "vexatextbox.h"

// The demo form: what Save keeps of a hidden box, and that closing the form ends the program.
class TestVexaDemo : public QObject {
    Q_OBJECT

private slots:
    void keepsNoHiddenText() {
        QTemporaryDir folder;
        const QString store = folder.filePath(QStringLiteral("vexademo.json"));
        DemoForm form(store);
        auto* pin = form.findChild<VexaTextBox*>(QStringLiteral("txPin"));
        auto* name = form.findChild<VexaTextBox*>(QStringLiteral("txName"));
        QVERIFY(pin != nullptr && !pin->passwordChar().isEmpty());
        pin->setText(QStringLiteral("4711"));
        name->setText(QStringLiteral("ANN"));
        form.save();
        QFile file(store);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY(!saved.contains("4711"));
        QVERIFY(saved.contains("ANN"));

        DemoForm again(store);
        QCOMPARE(again.findChild<VexaTextBox*>(QStringLiteral("txPin"))->text(), QString());
        QCOMPARE(again.findChild<VexaTextBox*>(QStringLiteral("txName"))->text(),
                 QStringLiteral("ANN"));
    }

    void tellsWhenItHasClosed() {
        QTemporaryDir folder;
        DemoForm form(folder.filePath(QStringLiteral("vexademo.json")));
        QSignalSpy closed(&form, &DemoForm::closed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.findChild<QPushButton*>(QStringLiteral("cdClose"))->click();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!form.isVisible());
    }
};

TABRIX_TEST_CLASS(TestVexaDemo)
#include "tst_vexademo.moc"
