#include "vexatextboxplugin.h"

#include <QIcon>
#include <QMetaClassInfo>
#include <QXmlStreamWriter>

#include "vexatextbox.h"

namespace {

const QString kClassName = QStringLiteral("VexaTextBox");
constexpr QStringView kHelpPrefix = u"Help:";

// Texts that are data rather than words to translate.
const QStringList kUntranslatedTexts{QStringLiteral("Text"), QStringLiteral("PasswordChar")};

void writePropertySpecifications(QXmlStreamWriter& xml) {
    const QMetaObject& meta = VexaTextBox::staticMetaObject;
    xml.writeStartElement(QStringLiteral("propertyspecifications"));
    for (const QString& property : kUntranslatedTexts) {
        xml.writeEmptyElement(QStringLiteral("stringpropertyspecification"));
        xml.writeAttribute(QStringLiteral("name"), property);
        xml.writeAttribute(QStringLiteral("notr"), QStringLiteral("true"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("singleline"));
    }
    for (int i = meta.classInfoOffset(); i < meta.classInfoCount(); ++i) {
        const QString key = QString::fromLatin1(meta.classInfo(i).name());
        if (!key.startsWith(kHelpPrefix)) {
            continue;
        }
        const QString member = key.mid(kHelpPrefix.size());
        if (meta.indexOfProperty(qPrintable(member)) < 0) {
            continue;  // Designer shows tips for properties only
        }
        xml.writeStartElement(QStringLiteral("tooltip"));
        xml.writeAttribute(QStringLiteral("name"), member);
        xml.writeCharacters(QString::fromUtf8(meta.classInfo(i).value()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

}  // namespace

VexaTextBoxPlugin::VexaTextBoxPlugin(QObject* parent) : QObject(parent) {}

QString VexaTextBoxPlugin::name() const {
    return kClassName;
}

QString VexaTextBoxPlugin::group() const {
    return QStringLiteral("TextVexa4");
}

QString VexaTextBoxPlugin::toolTip() const {
    return QStringLiteral("Text box that checks what is typed and the value it holds");
}

QString VexaTextBoxPlugin::whatsThis() const {
    return QStringLiteral(
        "A text box for data-entry forms: it admits the keys of its DataType, rewrites assigned "
        "text by its DataFormat, and keeps a number between MinValue and MaxValue.");
}

QString VexaTextBoxPlugin::includeFile() const {
    return QStringLiteral("vexatextbox.h");
}

QIcon VexaTextBoxPlugin::icon() const {
    return {};
}

bool VexaTextBoxPlugin::isContainer() const {
    return false;
}

QWidget* VexaTextBoxPlugin::createWidget(QWidget* parent) {
    return new VexaTextBox(parent);
}

bool VexaTextBoxPlugin::isInitialized() const {
    return m_initialized;
}

void VexaTextBoxPlugin::initialize(QDesignerFormEditorInterface* /*core*/) {
    m_initialized = true;
}

QString VexaTextBoxPlugin::domXml() const {
    QString dom;
    QXmlStreamWriter xml(&dom);
    xml.writeStartElement(QStringLiteral("ui"));
    xml.writeAttribute(QStringLiteral("language"), QStringLiteral("c++"));
    xml.writeEmptyElement(QStringLiteral("widget"));
    xml.writeAttribute(QStringLiteral("class"), kClassName);
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("vexaTextBox"));
    xml.writeStartElement(QStringLiteral("customwidgets"));
    xml.writeStartElement(QStringLiteral("customwidget"));
    xml.writeTextElement(QStringLiteral("class"), kClassName);
    writePropertySpecifications(xml);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    return dom;
}
