/*
 * Implements VexaTextBox's properties, sizing and colours on top of its child QLineEdit
 * (TxtNumber). Most property puts change TxtNumber or a member and then call notifyChanged, which
 * emits PropertyChanged unless m_quiet is set. The size is kept in twips in m_extent, 15 twips to
 * a pixel. Size(), the constructor and resizeEvent keep m_extent in step with the pixel size, and
 * placeTextBox lays TxtNumber over the control. Colours are stored as OLE codes and turned into
 * TxtNumber's palette by applyColors. The constructor creates TxtNumber first, because
 * initProperties, sizeHint and placeTextBox all read it.
 */
#include "vexatextbox.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMetaClassInfo>
#include <QPalette>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

#include "formatrewrite.h"
#include "mousepointer.h"
#include "notifier.h"
#include "olecolor.h"
#include "passwordcharstyle.h"

namespace {

constexpr double kTwipsPerPixel = 15;
constexpr double kMinimumWidthTwips = 400;
constexpr double kMinimumHeightTwips = 310;
// The largest widget extent expressed in twips, so boundedTwips never asks for more pixels than a
// QWidget accepts.
constexpr double kMaximumTwips = QWIDGETSIZE_MAX * kTwipsPerPixel;
// TxtNumber stops 15 twips short of the control's bottom edge.
constexpr int kTextBoxShortfallPixels = 1;
// QLineEdit starts at 32767 characters; the largest limit it can hold stands for "no limit".
constexpr int kUnlimitedLength = std::numeric_limits<int>::max();

// Rounds up to whole pixels: 400 twips / 15 = 26.67, giving 27 px; 310 twips gives 21 px.
int pixelsFor(double twips) {
    return static_cast<int>(std::ceil(twips / kTwipsPerPixel));
}

QSize pixelSizeFor(const QSizeF& twips) {
    return {pixelsFor(twips.width()), pixelsFor(twips.height())};
}

// A requested extent in twips held between the minimum and what a widget can be.
double boundedTwips(double twips, double minimum) {
    // For example, Size(100, 5000) keeps a width of 400 and a height of 5000 twips.
    if (!(twips >= minimum)) {  // also catches NaN
        return minimum;
    }
    return std::min(twips, kMaximumTwips);
}

QFont newControlFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

}  // namespace

VexaTextBox::VexaTextBox(QWidget* parent)
    : QWidget(parent),
      m_txt(new QLineEdit(this)),
      m_foreColor(textvexa4::kSystemWindowTextColor),
      m_backColor(textvexa4::kSystemWindowColor) {
    m_txt->setObjectName(QStringLiteral("TxtNumber"));
    // With this limit, maxLength() reports 0 until a real limit is set.
    m_txt->setMaxLength(kUnlimitedLength);
    // The box starts as 3-D (1), and appearance() reads this property back.
    m_txt->setProperty("Appearance", 1);
    // VexaTextBox::eventFilter takes TxtNumber's keys, input-method text, focus changes and
    // left-click releases before TxtNumber sees them.
    m_txt->installEventFilter(this);
    setFocusPolicy(m_txt->focusPolicy());
    // Focusing the control hands the focus to TxtNumber, and the copied policy lets Tab reach it
    // as it would reach TxtNumber.
    setFocusProxy(m_txt);
    setMinimumSize(pixelsFor(kMinimumWidthTwips), pixelsFor(kMinimumHeightTwips));
    connect(m_txt, &QLineEdit::textChanged, this, &VexaTextBox::onTextChanged);
    initProperties();
    resize(sizeHint());
    // The starting extent is the pixel size times 15; for example, 27 x 21 px gives 405 x 315
    // twips.
    m_extent = QSizeF(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
    placeTextBox();
}

VexaTextBox::~VexaTextBox() = default;

void VexaTextBox::notifyChanged(const char* propertyName) {
    if (!m_quiet) {
        emit PropertyChanged(QString::fromLatin1(propertyName));
    }
}

QString VexaTextBox::text() const {
    return m_txt->text();
}

// PropertyChanged names Text before the DataFormat rewrite. When the rewrite gives another text,
// setting it emits textChanged, and so Change, again.
void VexaTextBox::setText(const QString& text) {
    m_txt->setText(text);
    notifyChanged("Text");
    if (const auto rewritten = textvexa4::rewriteForDataFormat(text, m_dataFormat)) {
        m_txt->setText(*rewritten);
    }
    // The caret goes after the final, possibly rewritten, text.
    m_txt->setCursorPosition(static_cast<int>(m_txt->text().size()));
}

bool VexaTextBox::isControlEnabled() const {
    // Only an explicit setEnabled(false) on this widget sets this attribute, so a disabled
    // ancestor does not make the property read false.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void VexaTextBox::setControlEnabled(bool enabled) {
    setEnabled(enabled);
    m_txt->setEnabled(enabled);
    notifyChanged("Enabled");
}

QString VexaTextBox::selText() const {
    return m_txt->selectedText();
}

void VexaTextBox::setSelText(const QString& text) {
    if (!text.isEmpty() || m_txt->hasSelectedText()) {  // QLineEdit reports even empty inserts
        m_txt->insert(text);
    }
    notifyChanged("SelText");
}

int VexaTextBox::selStart() const {
    // With nothing selected, the start is the caret.
    return m_txt->hasSelectedText() ? m_txt->selectionStart() : m_txt->cursorPosition();
}

void VexaTextBox::setSelStart(int start) {
    // Out-of-range starts are clamped; with text "abc", 10 gives 3 and -1 gives 0. Moving the
    // caret also drops any selection.
    m_txt->setCursorPosition(std::clamp(start, 0, static_cast<int>(m_txt->text().size())));
    notifyChanged("SelStart");
}

int VexaTextBox::selLength() const {
    return m_txt->selectionLength();
}

void VexaTextBox::setSelLength(int length) {
    const int start = selStart();
    // The length is clamped to what follows the start: for "hello" with start 2, a length of 10
    // selects 3 characters.
    const int available = static_cast<int>(m_txt->text().size()) - start;
    m_txt->setSelection(start, std::clamp(length, 0, available));
    notifyChanged("SelLength");
}

void VexaTextBox::setDataType(DataType type) {
    m_dataType = type;
    notifyChanged("DataType");
}

int VexaTextBox::maxLength() const {
    return m_txt->maxLength() >= kUnlimitedLength ? 0 : m_txt->maxLength();
}

void VexaTextBox::setMaxLength(int length) {
    // Zero or a negative length means no limit.
    const int limit = length <= 0 ? kUnlimitedLength : length;
    if (limit != m_txt->maxLength()) {
        // QLineEdit puts the caret at the end on any new limit; the selection is kept instead.
        const int start = selStart();
        const int selected = selLength();
        m_txt->setMaxLength(limit);
        const int textLength = static_cast<int>(m_txt->text().size());
        // The new limit may cut the text, so the old selection is clamped to the text that is
        // left. For example, 10 characters with a selection at 8 of length 2 and a new limit of 5
        // leave the caret at 5 with nothing selected.
        const int keptStart = std::min(start, textLength);
        m_txt->setSelection(keptStart, std::min(selected, textLength - keptStart));
    }
    notifyChanged("MaxLength");
}

void VexaTextBox::setMinValue(double value) {
    m_minValue = value;
    notifyChanged("MinValue");
}

void VexaTextBox::setMaxValue(double value) {
    m_maxValue = value > 0 ? value : 0;
    notifyChanged("MaxValue");
}

void VexaTextBox::setTitle(const QString& title) {
    m_title = title;
    notifyChanged("Title");
}

QString VexaTextBox::toolTipText() const {
    return m_txt->toolTip();
}

void VexaTextBox::setToolTipText(const QString& text) {
    m_txt->setToolTip(text);
    notifyChanged("ToolTipText");
}

QString VexaTextBox::passwordChar() const {
    // Empty unless a password character is in effect.
    if (m_txt->echoMode() != QLineEdit::Password || m_passwordStyle == nullptr) {
        return {};
    }
    return QString(m_passwordStyle->character());
}

void VexaTextBox::setPasswordChar(const QString& character) {
    // QLineEdit takes the character from its style when the echo mode changes.
    m_txt->setEchoMode(QLineEdit::Normal);
    // An empty character leaves the echo mode Normal and keeps the style installed. The style is
    // made once, reused afterwards, and owned by TxtNumber.
    if (!character.isEmpty()) {
        if (m_passwordStyle == nullptr) {
            m_passwordStyle = new textvexa4::PasswordCharStyle(character.at(0));
            m_passwordStyle->setParent(m_txt);
            m_txt->setStyle(m_passwordStyle);
        } else {
            m_passwordStyle->setCharacter(character.at(0));
        }
        m_txt->setEchoMode(QLineEdit::Password);
    }
    notifyChanged("PasswordChar");
}

void VexaTextBox::setHDC(int hdc) {
    m_hDC = hdc;
    notifyChanged("hDC");
}

void VexaTextBox::setHasDC(bool value) {
    m_hasDC = value;
    notifyChanged("HasDC");
}

QColor VexaTextBox::foreColor() const {
    // This reads the colour TxtNumber actually uses, so a system colour reads as the current
    // scheme's colour.
    return m_txt->palette().color(QPalette::Active, QPalette::Text);
}

void VexaTextBox::setForeColor(const QColor& color) {
    m_foreColor =
        color.isValid() ? textvexa4::oleFromColor(color) : textvexa4::kSystemWindowTextColor;
    applyColors();
    notifyChanged("ForeColor");
}

void VexaTextBox::setControls(QObject* controls) {
    m_controls = controls;
    notifyChanged("Controls");
}

int VexaTextBox::borderStyle() const {
    // Any nonzero style gives a frame, and only 0 or 1 is read back.
    return m_txt->hasFrame() ? 1 : 0;
}

void VexaTextBox::setBorderStyle(int style) {
    m_txt->setFrame(style != 0);
    notifyChanged("BorderStyle");
}

int VexaTextBox::backStyle() const {
    return autoFillBackground() ? 1 : 0;
}

void VexaTextBox::setBackStyle(int style) {
    setAutoFillBackground(style != 0);
    notifyChanged("BackStyle");
}

QColor VexaTextBox::backColor() const {
    return m_txt->palette().color(QPalette::Active, QPalette::Base);
}

void VexaTextBox::setBackColor(const QColor& color) {
    m_backColor = color.isValid() ? textvexa4::oleFromColor(color) : textvexa4::kSystemWindowColor;
    applyColors();
    notifyChanged("BackColor");
}

QWidget* VexaTextBox::activeControl() const {
    QWidget* focus = QApplication::focusWidget();
    // Null when the focus is in no widget inside this control.
    return focus != nullptr && isAncestorOf(focus) ? focus : nullptr;
}

QFont VexaTextBox::textFont() const {
    return m_txt->font();
}

void VexaTextBox::setTextFont(const QFont& font) {
    m_txt->setFont(font);
    notifyChanged("Font");
}

bool VexaTextBox::isLocked() const {
    return m_txt->isReadOnly();
}

void VexaTextBox::setLocked(bool locked) {
    m_txt->setReadOnly(locked);
    notifyChanged("Locked");
}

int VexaTextBox::appearance() const {
    return m_txt->property("Appearance").toInt();
}

void VexaTextBox::setAppearance(int appearance) {
    m_txt->setProperty("Appearance", appearance);
    // Re-polishing makes style-sheet rules that select on the Appearance property apply to the new
    // value.
    m_txt->style()->unpolish(m_txt);
    m_txt->style()->polish(m_txt);
    notifyChanged("Appearance");
}

int VexaTextBox::alignment() const {
    const Qt::Alignment horizontal = m_txt->alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal == Qt::AlignRight) {
        return 1;
    }
    // Left, or any other alignment, reads as 0.
    return horizontal == Qt::AlignHCenter ? 2 : 0;
}

void VexaTextBox::setAlignment(int alignment) {
    // Values other than 1 and 2 give left alignment; text always stays vertically centred.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == 1) {
        horizontal = Qt::AlignRight;
    } else if (alignment == 2) {
        horizontal = Qt::AlignHCenter;
    }
    m_txt->setAlignment(horizontal | Qt::AlignVCenter);
    notifyChanged("Alignment");
}

void VexaTextBox::setDataFormat(DataFormat format) {
    m_dataFormat = format;
    notifyChanged("DataFormat");
}

float VexaTextBox::TextWidth(const QString& str) const {
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    // Uses the box's own font, not TxtNumber's. CRs are ignored and each LF starts a line, and the
    // widest line counts: a 40 px line gives 600 twips.
    for (const QString& line : QString(str).remove(u'\r').split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return static_cast<float>(widest * kTwipsPerPixel);
}

float VexaTextBox::TextHeight(const QString& str) const {
    const QFontMetricsF metrics(font());
    // Lines are counted by LF, so "a\nb" is 2 lines times the font height times 15.
    const auto lines = str.count(u'\n') + 1;
    return static_cast<float>(static_cast<double>(lines) * metrics.height() * kTwipsPerPixel);
}

void VexaTextBox::Size(float Width, float Height) {
    m_extent =
        QSizeF(boundedTwips(Width, kMinimumWidthTwips), boundedTwips(Height, kMinimumHeightTwips));
    // Size(100, 5000) stores 400 x 5000 twips and resizes to 27 x 334 px. resizeEvent then finds
    // the matching pixel size and keeps the exact twips.
    resize(pixelSizeFor(m_extent));
    placeTextBox();
}

void VexaTextBox::AsyncRead(const QString& /*Target*/, int /*AsyncType*/,
                            const QVariant& /*PropertyName*/,
                            const QVariant& /*AsyncReadOptions*/) {}

void VexaTextBox::setNotifier(textvexa4::Notifier* notifier) {
    m_notifier = notifier;
}

textvexa4::Notifier& VexaTextBox::notifier() const {
    return m_notifier != nullptr ? *m_notifier : textvexa4::dialogNotifier();
}

QString VexaTextBox::helpText(const QString& member) {
    const QByteArray key = "Help:" + member.toUtf8();
    const int index = staticMetaObject.indexOfClassInfo(key.constData());
    return index < 0 ? QString() : QString::fromUtf8(staticMetaObject.classInfo(index).value());
}

QSize VexaTextBox::sizeHint() const {
    const QSize textBoxHint = m_txt->sizeHint();
    return QSize(std::max(textBoxHint.width(), minimumWidth()),
                 std::max(textBoxHint.height() + kTextBoxShortfallPixels, minimumHeight()));
}

QSize VexaTextBox::minimumSizeHint() const {
    return {pixelsFor(kMinimumWidthTwips), pixelsFor(kMinimumHeightTwips)};
}

void VexaTextBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize in whole pixels replaces the extent, unless it only rounds the one Size() set.
    if (event->size() != pixelSizeFor(m_extent)) {
        m_extent = QSizeF(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
    }
    placeTextBox();
}

void VexaTextBox::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Paint follows the default painting.
    emit Paint();
}

void VexaTextBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show is raised only for shows the application makes, not those from the window system.
    if (!event->spontaneous()) {
        emit Show();
    }
}

void VexaTextBox::placeTextBox() {
    // The height is clamped at 0 so a zero-height control gives TxtNumber no negative height.
    m_txt->setGeometry(0, 0, width(), std::max(0, height() - kTextBoxShortfallPixels));
}

void VexaTextBox::applyColors() {
    QPalette palette;  // no role set: every role follows the parent's palette
    const auto setRole = [&palette](QPalette::ColorRole role, quint32 code, quint32 systemCode) {
        const QColor color = textvexa4::colorFromOle(code);
        // A system colour code or an unusable code leaves the role unset, so TxtNumber follows its
        // parent's palette and the colour scheme.
        if (code == systemCode || !color.isValid()) {
            return;
        }
        // Both groups are set so the colour stays when the window is inactive; disabled colours
        // stay the parent's.
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
    };
    setRole(QPalette::Text, m_foreColor, textvexa4::kSystemWindowTextColor);
    setRole(QPalette::Base, m_backColor, textvexa4::kSystemWindowColor);
    m_txt->setPalette(palette);
}

void VexaTextBox::applyMousePointer() {
    // When no cursor is given for the pointer, the control falls back to its parent's cursor.
    if (const auto cursor = textvexa4::cursorForMousePointer(m_mousePointer, m_mouseIcon)) {
        setCursor(*cursor);
    } else {
        unsetCursor();
    }
}

QFont VexaTextBox::ambientFont() const {
    // The application font stands in when there is no parent.
    return parentWidget() != nullptr ? parentWidget()->font() : QApplication::font();
}

void VexaTextBox::initProperties() {
    m_dataType = Alltype;
    m_dataFormat = Sentence;
    m_minValue = 0;
    m_maxValue = 0;
    m_title.clear();
    m_hDC = 0;
    m_hasDC = false;
    m_controls = nullptr;
    // TxtNumber inherits the font, so that Designer's "font" reaches it.
    setFont(newControlFont());
    // A default QFont resolves no attribute, so TxtNumber takes every font attribute from the box.
    m_txt->setFont(QFont());
}
