// How VexaTextBox reads and writes its property bag. Both walk the same entries in the same
// order, each with the same default; the order matters when reading, see readProperties.
#include <QLineEdit>
#include <QScopedValueRollback>

#include "olecolor.h"
#include "propertybag.h"
#include "vexatextbox.h"

namespace {

const QString kText = QStringLiteral("Text");
const QString kEnabled = QStringLiteral("Enabled");
const QString kLocked = QStringLiteral("Locked");
const QString kMouseIcon = QStringLiteral("MouseIcon");
const QString kMousePointer = QStringLiteral("MousePointer");
const QString kFormatMask = QStringLiteral("FormatMask");
const QString kSelText = QStringLiteral("SelText");
const QString kSelStart = QStringLiteral("SelStart");
const QString kSelLength = QStringLiteral("SelLength");
const QString kDataType = QStringLiteral("DataType");
const QString kMaxLength = QStringLiteral("MaxLength");
const QString kMinValue = QStringLiteral("MinValue");
const QString kMaxValue = QStringLiteral("MaxValue");
const QString kTitle = QStringLiteral("Title");
const QString kToolTipText = QStringLiteral("ToolTipText");
const QString kPasswordChar = QStringLiteral("PasswordChar");
const QString kHDC = QStringLiteral("hDC");
const QString kHasDC = QStringLiteral("HasDC");
const QString kForeColor = QStringLiteral("ForeColor");
const QString kControls = QStringLiteral("Controls");
const QString kBorderStyle = QStringLiteral("BorderStyle");
const QString kBackStyle = QStringLiteral("BackStyle");
const QString kBackColor = QStringLiteral("BackColor");
const QString kFont = QStringLiteral("Font");
const QString kAppearance = QStringLiteral("Appearance");
const QString kAlignment = QStringLiteral("Alignment");
const QString kDataFormat = QStringLiteral("DataFormat");

const QString kDefaultFormatMask = QStringLiteral("########0.00");
const QVariant kNone;
// Colours are stored as signed 32-bit numbers.
const int kDefaultForeColor = static_cast<int>(textvexa4::kSystemWindowTextColor);
const int kDefaultBackColor = static_cast<int>(textvexa4::kSystemWindowColor);

QVariant pictureValue(const QPixmap& picture) {
    return picture.isNull() ? kNone : QVariant(picture);
}

QVariant objectValue(QObject* object) {
    return object == nullptr ? kNone : QVariant::fromValue(object);
}

quint32 colorCode(const QVariant& value) {
    return static_cast<quint32>(value.toLongLong());
}

}  // namespace

// "Text" comes first, through the Text put, while DataFormat is still what the control has, so a
// loaded text is not rewritten again. "SelText" then replaces the selection, which that put left
// as the caret at the end. "MaxValue" is taken as stored, without the put's rule. Only the Text
// and Enabled puts tell the container; the other entries are loaded quietly.
void VexaTextBox::readProperties(const textvexa4::PropertyBag& bag) {
    setText(bag.read(kText, QString()).toString());
    setControlEnabled(bag.read(kEnabled, true).toBool());
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    setLocked(bag.read(kLocked, false).toBool());
    m_mouseIcon = bag.read(kMouseIcon, kNone).value<QPixmap>();
    m_mousePointer = bag.read(kMousePointer, 0).toInt();
    applyMousePointer();
    bag.read(kFormatMask, kDefaultFormatMask);  // read for its place in the order; it has no use
    setSelText(bag.read(kSelText, QString()).toString());
    setSelStart(bag.read(kSelStart, 0).toInt());
    setSelLength(bag.read(kSelLength, 0).toInt());
    m_dataType = static_cast<DataType>(bag.read(kDataType, 0).toInt());
    setMaxLength(bag.read(kMaxLength, 0).toInt());
    m_minValue = bag.read(kMinValue, 0.0).toDouble();
    m_maxValue = bag.read(kMaxValue, 0.0).toDouble();
    m_title = bag.read(kTitle, QString()).toString();
    setToolTipText(bag.read(kToolTipText, QString()).toString());
    setPasswordChar(bag.read(kPasswordChar, QString()).toString());
    m_hDC = bag.read(kHDC, 0).toInt();
    m_hasDC = bag.read(kHasDC, false).toBool();
    m_foreColor = colorCode(bag.read(kForeColor, kDefaultForeColor));
    m_controls = bag.read(kControls, kNone).value<QObject*>();
    setBorderStyle(bag.read(kBorderStyle, 1).toInt());
    setBackStyle(bag.read(kBackStyle, 0).toInt());
    m_backColor = colorCode(bag.read(kBackColor, kDefaultBackColor));
    applyColors();
    const QVariant font = bag.read(kFont, ambientFont());
    if (font.typeId() == QMetaType::QFont) {
        setTextFont(font.value<QFont>());
    }
    setAppearance(bag.read(kAppearance, 1).toInt());
    setAlignment(bag.read(kAlignment, 0).toInt());
    m_dataFormat = static_cast<DataFormat>(bag.read(kDataFormat, 0).toInt());
}

void VexaTextBox::writeProperties(textvexa4::PropertyBag& bag) const {
    bag.write(kText, m_txt->text(), QString());
    bag.write(kEnabled, !m_txt->testAttribute(Qt::WA_ForceDisabled), true);
    bag.write(kLocked, m_txt->isReadOnly(), false);
    bag.write(kMouseIcon, pictureValue(m_mouseIcon), kNone);
    bag.write(kMousePointer, m_mousePointer, 0);
    bag.write(kFormatMask, QString(), kDefaultFormatMask);
    bag.write(kSelText, selText(), QString());
    bag.write(kSelStart, selStart(), 0);
    bag.write(kSelLength, selLength(), 0);
    bag.write(kDataType, static_cast<int>(m_dataType), 0);
    bag.write(kMaxLength, maxLength(), 0);
    bag.write(kMinValue, m_minValue, 0.0);
    bag.write(kMaxValue, m_maxValue, 0.0);
    bag.write(kTitle, m_title, QString());
    bag.write(kToolTipText, toolTipText(), QString());
    bag.write(kPasswordChar, passwordChar(), QString());
    bag.write(kHDC, m_hDC, 0);
    bag.write(kHasDC, m_hasDC, false);
    bag.write(kForeColor, static_cast<int>(m_foreColor), kDefaultForeColor);
    bag.write(kControls, objectValue(m_controls), kNone);
    bag.write(kBorderStyle, borderStyle(), 1);
    bag.write(kBackStyle, backStyle(), 0);
    bag.write(kBackColor, static_cast<int>(m_backColor), kDefaultBackColor);
    bag.write(kFont, textFont(), ambientFont());
    bag.write(kAppearance, appearance(), 1);
    bag.write(kAlignment, alignment(), 0);
    bag.write(kDataFormat, static_cast<int>(m_dataFormat), 0);
}
