#include <QLineEdit>
#include <QPluginLoader>
#include <QTest>
#include <QXmlStreamReader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include "support/testregistry.h"
#include "vexatextbox.h"

// What Designer does with the plugin: load it, put it in the widget box, create the control on a
// form and read its default .ui text.
class TestVexaDesignerPlugin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_loader.setFileName(QStringLiteral(TEXTVEXA4_DESIGNER_PLUGIN));
        QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
        m_plugin = qobject_cast<QDesignerCustomWidgetInterface*>(m_loader.instance());
        QVERIFY(m_plugin != nullptr);
    }

    void offersTheControlInItsGroup() {
        QCOMPARE(m_plugin->name(), QStringLiteral("VexaTextBox"));
        QCOMPARE(m_plugin->group(), QStringLiteral("TextVexa4"));
        QCOMPARE(m_plugin->includeFile(), QStringLiteral("vexatextbox.h"));
        QVERIFY(!m_plugin->isContainer());
        QWidget form;
        QWidget* created = m_plugin->createWidget(&form);
        auto* box = qobject_cast<VexaTextBox*>(created);
        QVERIFY(box != nullptr);
        QCOMPARE(box->parentWidget(), &form);
        QCOMPARE(box->txtNumber()->font().pointSizeF(), 8.25);
    }

    void describesTheControlAndItsPropertyTips() {
        QXmlStreamReader xml(m_plugin->domXml());
        QString widgetClass;
        QMap<QString, QString> tips;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"widget") {
                widgetClass = xml.attributes().value(QStringLiteral("class")).toString();
            } else if (xml.isStartElement() && xml.name() == u"tooltip") {
                const QString property = xml.attributes().value(QStringLiteral("name")).toString();
                tips.insert(property, xml.readElementText());
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(widgetClass, QStringLiteral("VexaTextBox"));
        QCOMPARE(tips.value(QStringLiteral("SelText")),
                 QStringLiteral("Returns/sets the string containing the currently selected text."));
        QCOMPARE(tips.value(QStringLiteral("Controls")),
                 QStringLiteral("A collection whose elements represent each control on a form, "
                                "including elements of control arrays. "));
        QVERIFY(!tips.contains(QStringLiteral("Text")));  // has no help text
        QVERIFY(!tips.contains(QStringLiteral("Size")));  // a method, not a property
    }

private:
    QPluginLoader m_loader;
    QDesignerCustomWidgetInterface* m_plugin = nullptr;
};

TABRIX_TEST_CLASS(TestVexaDesignerPlugin)
#include "tst_vexadesignerplugin.moc"
