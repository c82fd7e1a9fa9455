/*
 * Qt Test cases for saving and loading VexaTextBox settings. MemoryPropertyBag keeps name-value
 * entries, VexaTextBox::writeProperties and readProperties move a control's state through a bag,
 * and FormPropertyStore holds one bag for each control of a form, keyed by object name, and saves
 * them to a JSON file or loads them back. Round trips fill a form, call writeControls and
 * saveToFile in a temporary directory, then call loadFromFile on a new store and readControls on a
 * second form whose controls have the same names. Other cases check how reading orders entries and
 * raises signals, and that a failed load or save leaves earlier bags intact and reports why.
 */
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "formpropertystore.h"
#include "propertybag.h"
#include "support/testregistry.h"
#include "vexatextbox.h"

using textvexa4::FormPropertyStore;
using textvexa4::MemoryPropertyBag;

namespace {

// The saved box and the reloaded box both use this name, and the store matches them by it. The
// bad-file rows also use it as the key under "controls".
const QString kBoxName = QStringLiteral("txQty");

// The box and, when withCode, a line edit "txtCode" in a frame "fraOrder".
VexaTextBox* addOrderControls(QWidget& form, bool withCode) {
    // The frame is built even when withCode is false, so a reloaded form can have "fraOrder" but
    // no "txtCode". The box is a direct child of the form, not of the frame.
    auto* frame = new QWidget(&form);
    frame->setObjectName(QStringLiteral("fraOrder"));
    if (withCode) {
        auto* code = new QLineEdit(frame);
        code->setObjectName(QStringLiteral("txtCode"));
    }
    auto* box = new VexaTextBox(&form);
    box->setObjectName(kBoxName);
    return box;
}

// An empty path returns the form itself. Each name is looked up only among the direct children of
// the previous object, so "fraOrder" then "txtCode" reaches the nested line edit.
QObject* objectAt(QObject& form, const QStringList& path) {
    QObject* object = &form;
    for (const QString& name : path) {
        object = object->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    }
    return object;
}

}  // namespace

class TestVexaPersistence : public QObject {
    Q_OBJECT

private slots:
    // write(name, value, default) stores only a value that differs from the default, and writing
    // the default again removes the earlier entry. read(name, default) returns the default for a
    // missing name.
    void bagKeepsOnlyValuesOtherThanTheirDefaults() {
        MemoryPropertyBag bag;
        bag.write(QStringLiteral("A"), 5, 5);
        QVERIFY(bag.keys().isEmpty());
        bag.write(QStringLiteral("A"), 6, 5);
        QCOMPARE(bag.read(QStringLiteral("A"), 5), QVariant(6));
        bag.write(QStringLiteral("A"), 5, 5);  // back to the default: the old 6 must not return
        QVERIFY(bag.keys().isEmpty());
        QCOMPARE(bag.read(QStringLiteral("A"), 5), QVariant(5));
        QCOMPARE(bag.read(QStringLiteral("B"), QStringLiteral("x")), QVariant(QStringLiteral("x")));
    }

    // Every other entry of a new control equals its default, and the mask is always written empty.
    void newControlWritesOnlyFontAndEmptyFormatMask() {
        VexaTextBox box;
        MemoryPropertyBag bag;
        box.writeProperties(bag);
        // Font is written even for a new control.
        QCOMPARE(bag.keys(), (QStringList{"Font", "FormatMask"}));
        QCOMPARE(bag.read(QStringLiteral("FormatMask")), QVariant(QString()));

        VexaTextBox loaded;
        // The control first reads back its own written values, then a bag that sets FormatMask to
        // "##". Even so, the next write gives an empty FormatMask.
        loaded.readProperties(MemoryPropertyBag(bag.values()));
        loaded.readProperties(MemoryPropertyBag(QVariantMap{{"FormatMask", QStringLiteral("##")}}));
        MemoryPropertyBag rewritten;
        loaded.writeProperties(rewritten);
        QCOMPARE(rewritten.read(QStringLiteral("FormatMask")), QVariant(QString()));
    }

    // Values are set through QObject::setProperty, so the names must be declared Qt properties. A
    // non-empty "loaded" column is for rows where loading changes the value.
    void roundTripThroughAFile_data() {
        QTest::addColumn<QStringList>("properties");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariantList>("loaded");  // empty: the values themselves
        QTest::newRow("empty title and text")
            << QStringList{"Title", "Text"} << QVariantList{QString(), QStringLiteral("abc")}
            << QVariantList{};
        QTest::newRow("hDC") << QStringList{"hDC"} << QVariantList{1234} << QVariantList{};
        // With the Twodigit data format, "2.5" comes back formatted as "2.50".
        QTest::newRow("formatted text")
            << QStringList{"DataFormat", "Text"}
            << QVariantList{QVariant::fromValue(VexaTextBox::Twodigit), QStringLiteral("2.5")}
            << QVariantList{QVariant::fromValue(VexaTextBox::Twodigit), QStringLiteral("2.50")};
        QTest::newRow("bounds and data type")
            << QStringList{"MinValue", "MaxValue", "Title", "DataType"}
            << QVariantList{-2.5, 12.5, QStringLiteral("Qty"),
                            QVariant::fromValue(VexaTextBox::Numeric)}
            << QVariantList{};
        QTest::newRow("colours") << QStringList{"ForeColor", "BackColor"}
                                 << QVariantList{QColor(Qt::red), QColor(10, 20, 30)}
                                 << QVariantList{};
        QTest::newRow("text box settings")
            << QStringList{"MaxLength", "Locked",      "PasswordChar", "ToolTipText",
                           "Alignment", "BorderStyle", "Appearance"}
            << QVariantList{8, true, QStringLiteral("*"), QStringLiteral("tip"), 2, 0, 0}
            << QVariantList{};
        QTest::newRow("MaxLength beyond 15 bits")
            << QStringList{"MaxLength"} << QVariantList{100000} << QVariantList{};
        QTest::newRow("base object") << QStringList{"Enabled", "BackStyle", "HasDC"}
                                     << QVariantList{false, 1, true} << QVariantList{};
        QTest::newRow("font") << QStringList{"Font"}
                              << QVariantList{QFont(QStringLiteral("Courier"), 12)}
                              << QVariantList{};
        // The selected text is stored too and, loaded after the text, lands at its end.
        QTest::newRow("selection") << QStringList{"Text", "SelStart", "SelLength"}
                                   << QVariantList{QStringLiteral("abcd"), 1, 2}
                                   << QVariantList{QStringLiteral("abcdbc"), 1, 2};
    }
    void roundTripThroughAFile() {
        QFETCH(QStringList, properties);
        QFETCH(QVariantList, values);
        QFETCH(QVariantList, loaded);
        if (loaded.isEmpty()) {
            loaded = values;
        }
        QWidget form;
        auto* box = new VexaTextBox(&form);
        box->setObjectName(kBoxName);
        for (qsizetype i = 0; i < properties.size(); ++i) {
            // setProperty returns false for a name that is not a declared property, so a misspelt
            // name fails here instead of quietly creating a dynamic property.
            QVERIFY(box->setProperty(qPrintable(properties.at(i)), values.at(i)));
        }
        FormPropertyStore saved;
        saved.writeControls(form);
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("form.json"));
        QString error;
        QVERIFY2(saved.saveToFile(path, &error), qPrintable(error));

        FormPropertyStore store;
        QVERIFY2(store.loadFromFile(path, &error), qPrintable(error));
        QWidget reloadedForm;
        auto* reloaded = new VexaTextBox(&reloadedForm);
        reloaded->setObjectName(kBoxName);
        // readControls finds the box only because it carries the same object name as the saved
        // one.
        store.readControls(reloadedForm);
        for (qsizetype i = 0; i < properties.size(); ++i) {
            QCOMPARE(reloaded->property(qPrintable(properties.at(i))), loaded.at(i));
        }
    }

    // Controls naming the form or an object in it is found again in the form loaded later.
    void controlsRoundTripThroughAFile_data() {
        // inForm false points the box at an object outside the form. foundAgain false rebuilds the
        // form without "txtCode", so the stored path leads nowhere and controls() must be null.
        QTest::addColumn<QStringList>("path");  // object names from the form down; empty: the form
        QTest::addColumn<bool>("inForm");
        QTest::addColumn<bool>("foundAgain");
        QTest::newRow("the form") << QStringList{} << true << true;
        QTest::newRow("a nested control") << QStringList{"fraOrder", "txtCode"} << true << true;
        QTest::newRow("a control gone from the form")
            << QStringList{"fraOrder", "txtCode"} << true << false;
        QTest::newRow("an object outside the form") << QStringList{} << false << false;
    }
    void controlsRoundTripThroughAFile() {
        QFETCH(QStringList, path);
        QFETCH(bool, inForm);
        QFETCH(bool, foundAgain);
        QWidget form;
        VexaTextBox* box = addOrderControls(form, true);
        QObject outside;
        outside.setObjectName(QStringLiteral("other"));
        // The whole of the form, or an object inside it, is stored as a path. An outside object
        // has no path in the form and does not come back.
        box->setControls(inForm ? objectAt(form, path) : &outside);
        FormPropertyStore saved;
        saved.writeControls(form);
        const QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("form.json"));
        QString error;
        QVERIFY2(saved.saveToFile(file, &error), qPrintable(error));

        FormPropertyStore store;
        QVERIFY2(store.loadFromFile(file, &error), qPrintable(error));
        QWidget reloadedForm;
        VexaTextBox* reloaded = addOrderControls(reloadedForm, foundAgain);
        store.readControls(reloadedForm);
        QObject* expected = foundAgain ? objectAt(reloadedForm, path) : nullptr;
        // This makes sure the expected object exists when it should be found, so the comparison
        // cannot pass by comparing null with null.
        QVERIFY(!foundAgain || expected != nullptr);
        QCOMPARE(reloaded->controls(), expected);
    }

    // QVariantMap sorts its keys, so "DataFormat" comes before "Text" in the map. Even so, the
    // text comes back exactly as stored and is not formatted.
    void readingTakesEntriesInOrderAsStored_data() {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text before UPPER")
            << QVariantMap{{"Text", QStringLiteral("abc")}, {"DataFormat", 1}} << "Text"
            << QVariant(QStringLiteral("abc"));
        QTest::newRow("text before Twodigit")
            << QVariantMap{{"Text", QStringLiteral("3.14159")}, {"DataFormat", 3}} << "Text"
            << QVariant(QStringLiteral("3.14159"));
        // SelText is read after Text and appended to it, so "ab" plus "cd" gives "abcd".
        QTest::newRow("selected text after the text")
            << QVariantMap{{"Text", QStringLiteral("ab")}, {"SelText", QStringLiteral("cd")}}
            << "Text" << QVariant(QStringLiteral("abcd"));
        // A negative MaxValue is kept as stored and is not compared with MinValue.
        QTest::newRow("negative MaxValue as stored")
            << QVariantMap{{"MaxValue", -5.0}} << "MaxValue" << QVariant(-5.0);
        // The data type is stored as a double, as JSON numbers load, and is converted to the enum.
        QTest::newRow("data type from a stored number")
            << QVariantMap{{"DataType", 2.0}} << "DataType"
            << QVariant::fromValue(VexaTextBox::Numeric);
        // The stored integer keeps red in its low byte, so 0x0000FF reads as pure red.
        QTest::newRow("fixed colour")
            << QVariantMap{{"ForeColor", 0x0000FF}} << "ForeColor" << QVariant(QColor(255, 0, 0));
        // This value resolves to the application palette's button colour, not to a fixed colour.
        QTest::newRow("system colour")
            << QVariantMap{{"BackColor", static_cast<int>(0x8000000Fu)}} << "BackColor"
            << QVariant(QGuiApplication::palette().color(QPalette::Button));
    }
    void readingTakesEntriesInOrderAsStored() {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        VexaTextBox box;
        box.readProperties(MemoryPropertyBag(stored));
        QCOMPARE(box.property(qPrintable(property)), value);
    }

    // Loading assigns the text once, through the Text put; the other entries load quietly.
    void readingRaisesChangeOnce() {
        VexaTextBox box;
        QSignalSpy change(&box, &VexaTextBox::Change);
        QSignalSpy changed(&box, &VexaTextBox::PropertyChanged);
        box.readProperties(MemoryPropertyBag(QVariantMap{
            {"Text", QStringLiteral("abc")}, {"DataFormat", 1}, {"Title", QStringLiteral("Qty")}}));
        // Text is the only entry that raises Change.
        QCOMPARE(change.size(), 1);
        // Two PropertyChanged signals come, "Text" and then "Enabled", even though Enabled was not
        // stored. DataFormat and Title raise none.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("Text"));
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("Enabled"));
    }

    void badStoreFilesLoseNothing_data() {
        // errorPart is a fragment that the error text must contain: a control name or property
        // name in quotes, the unsupported version, or the kind of failure.
        QTest::addColumn<QByteArray>("content");  // null: no file at all
        QTest::addColumn<QString>("errorPart");
        // This prefix is valid in format and version, so the rows built on it fail only in their
        // "controls" part.
        const QByteArray head = R"({"format": "TextVexa4 property store", "version": 1, )";
        QTest::newRow("no file") << QByteArray() << "Cannot read";
        QTest::newRow("not JSON") << QByteArray("{") << "is not a property store";
        QTest::newRow("other JSON") << QByteArray("[1, 2]") << "is not a property store";
        QTest::newRow("other format")
            << QByteArray(R"({"format": "x", "version": 1, "controls": {}})")
            << "is not a property store";
        QTest::newRow("newer version")
            << QByteArray(R"({"format": "TextVexa4 property store", "version": 2, "controls": {}})")
            << "version 2";
        QTest::newRow("control not an object") << head + R"("controls": {"txQty": 5}})"
                                               << "\"txQty\"";
        QTest::newRow("unreadable value") << head + R"("controls": {"txQty": {"Text": [1]}}})"
                                          << "\"Text\"";
        QTest::newRow("unreadable object path")
            << head + R"("controls": {"txQty": {"Controls": {"object": ["a", 1]}}}})"
            << "\"Controls\"";
        QTest::newRow("unreadable font")
            << head + R"("controls": {"txQty": {"Font": {"font": 3}}}})"
            << "\"Font\"";
    }
    void badStoreFilesLoseNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QString, errorPart);
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("form.json"));
        // A null array means no file is written at all, which is different from a file with empty
        // content.
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        FormPropertyStore store;
        // bag() creates the "kept" bag on demand. After the failed load the store must still hold
        // only that bag with its value, so loading checks the whole file before replacing
        // anything.
        store.bag(QStringLiteral("kept")).write(QStringLiteral("Title"), QStringLiteral("T"));
        QString error;
        QVERIFY(!store.loadFromFile(path, &error));
        QVERIFY2(error.contains(errorPart), qPrintable(error));
        QCOMPARE(store.controlNames(), QStringList{"kept"});
        QCOMPARE(store.bag(QStringLiteral("kept")).read(QStringLiteral("Title")),
                 QVariant(QStringLiteral("T")));
    }

    void saveSaysWhyItFailed() {
        const QTemporaryDir dir;
        FormPropertyStore store;
        QString error;
        // The "missing" directory does not exist, so the file cannot be opened, and the error text
        // must start with "Cannot write".
        QVERIFY(!store.saveToFile(dir.filePath(QStringLiteral("missing/form.json")), &error));
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write")), qPrintable(error));
    }
};

TABRIX_TEST_CLASS(TestVexaPersistence)
#include "tst_vexapersistence.moc"
