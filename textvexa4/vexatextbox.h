#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "textvexa4global.h"

class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

namespace textvexa4 {
class Notifier;
class PasswordCharStyle;
class PropertyBag;
}  // namespace textvexa4

// A text box for data-entry forms. It filters typed keys by DataType, rewrites assigned text by
// DataFormat, and holds a numeric value between MinValue and MaxValue, each bound 0 when unused.
// Its one child is the QLineEdit "TxtNumber". Sizes and text metrics are in twips, 15 to a pixel.
//
// Leaving the box for a widget that asks for validation first runs the validation: a value below
// MinValue is corrected and the focus stays unless a Validate handler clears Cancel. A widget asks
// for validation unless it, or its nearest ancestor that says either way, carries the dynamic
// property "CausesValidation" set to false. Once the focus has left, the bounds are checked again
// and broken bounds are reported through the notifier.
class TEXTVEXA4_EXPORT VexaTextBox : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Text")
    Q_CLASSINFO("Help:SelText", "Returns/sets the string containing the currently selected text.")
    Q_CLASSINFO("Help:SelStart", "Returns/sets the starting point of text selected.")
    Q_CLASSINFO("Help:SelLength", "Returns/sets the number of characters selected.")
    Q_CLASSINFO("Help:MaxLength",
                "Returns/sets the maximum number of characters that can be entered in a control.")
    Q_CLASSINFO("Help:ValidateControls",
                "Validate contents of the last control on the form before exiting the form")
    Q_CLASSINFO("Help:ToolTipText",
                "Returns/sets the text displayed when the mouse is paused over the control.")
    Q_CLASSINFO("Help:TextWidth",
                "Returns the width of a text string as it would be printed in the current font.")
    Q_CLASSINFO("Help:TextHeight",
                "Returns the height of a text string as it would be printed in the current font.")
    Q_CLASSINFO("Help:Size", "Changes the width and height of a User Control.")
    Q_CLASSINFO("Help:PasswordChar",
                "Returns/sets a value that determines whether characters typed by a user or "
                "placeholder characters are displayed in a control.")
    Q_CLASSINFO("Help:hDC",
                "Returns a handle (from Microsoft Windows) to the object's device context.")
    Q_CLASSINFO("Help:HasDC",
                "Determines whether a unique display context is allocated for the control.")
    Q_CLASSINFO("Help:ForeColor",
                "Returns/sets the foreground color used to display text and graphics in an object.")
    Q_CLASSINFO("Help:Controls",
                "A collection whose elements represent each control on a form, including elements "
                "of control arrays. ")
    Q_CLASSINFO("Help:BorderStyle", "Returns/sets the border style for an object.")
    Q_CLASSINFO("Help:BackStyle",
                "Indicates whether a Label or the background of a Shape is transparent or opaque.")
    Q_CLASSINFO("Help:BackColor",
                "Returns/sets the background color used to display text and graphics in an object.")
    Q_CLASSINFO("Help:AsyncRead",
                "Read in data asynchronously from a path or a URL and receive AsyncReadComplete "
                "event.")
    Q_CLASSINFO("Help:ActiveControl", "Returns the control that has focus.")
    Q_CLASSINFO("Help:Font", "Returns a Font object.")
    Q_CLASSINFO("Help:MultiLine",
                "Returns/sets a value that determines whether a control can accept multiple lines "
                "of text.")
    Q_CLASSINFO("Help:Appearance",
                "Returns/sets whether or not an object is painted at run time with 3-D effects.")
    Q_CLASSINFO("Help:Alignment",
                "Returns/sets the alignment of a CheckBox or OptionButton, or a control's text.")
    Q_CLASSINFO("Help:Show", "Occurs when the control's Visible property changes to True.")
    Q_CLASSINFO("Help:Resize",
                "Occurs when a form is first displayed or the size of an object changes.")

public:
    enum DataType : qint32 { Alltype = 0, AlphaNumeric = 1, Numeric = 2, WholeNos = 3 };
    Q_ENUM(DataType)
    enum DataFormat : qint32 {
        Sentence = 0,
        UPPER = 1,
        lower = 2,
        Twodigit = 3,
        Threedigit = 4,
        Number = 5,
    };
    Q_ENUM(DataFormat)

    // Setters follow uic's set<Property> naming, so that forms designed with the control compile.
    // Enabled and Font would clash with QWidget's setters; Designer edits them as "enabled" and
    // "font", which reach TxtNumber through Qt's propagation to children.
    Q_PROPERTY(QString Text READ text WRITE setText USER true)
    Q_PROPERTY(bool Enabled READ isControlEnabled WRITE setControlEnabled DESIGNABLE false)
    Q_PROPERTY(QString SelText READ selText WRITE setSelText DESIGNABLE false)
    Q_PROPERTY(int SelStart READ selStart WRITE setSelStart DESIGNABLE false)
    Q_PROPERTY(int SelLength READ selLength WRITE setSelLength DESIGNABLE false)
    Q_PROPERTY(DataType DataType READ dataType WRITE setDataType)
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(QString Title READ title WRITE setTitle)
    Q_PROPERTY(QString ToolTipText READ toolTipText WRITE setToolTipText)
    Q_PROPERTY(QString PasswordChar READ passwordChar WRITE setPasswordChar)
    Q_PROPERTY(int hDC READ hDC WRITE setHDC)
    Q_PROPERTY(bool HasDC READ hasDC WRITE setHasDC)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(QObject* Controls READ controls WRITE setControls DESIGNABLE false)
    Q_PROPERTY(int BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(int BackStyle READ backStyle WRITE setBackStyle)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QWidget* ActiveControl READ activeControl DESIGNABLE false)
    Q_PROPERTY(QFont Font READ textFont WRITE setTextFont DESIGNABLE false)
    Q_PROPERTY(bool Locked READ isLocked WRITE setLocked)
    Q_PROPERTY(bool MultiLine READ isMultiLine DESIGNABLE false)
    Q_PROPERTY(int Appearance READ appearance WRITE setAppearance)
    Q_PROPERTY(int Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(DataFormat DataFormat READ dataFormat WRITE setDataFormat)

    explicit VexaTextBox(QWidget* parent = nullptr);
    ~VexaTextBox() override;

    QLineEdit* txtNumber() const { return m_txt; }

    QString text() const;
    // Assigns the text, rewrites it by DataFormat and puts the caret at its end.
    void setText(const QString& text);
    bool isControlEnabled() const;
    void setControlEnabled(bool enabled);
    QString selText() const;
    void setSelText(const QString& text);
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    DataType dataType() const { return m_dataType; }
    void setDataType(DataType type);
    // 0 means no limit.
    int maxLength() const;
    void setMaxLength(int length);
    double minValue() const { return m_minValue; }
    void setMinValue(double value);
    double maxValue() const { return m_maxValue; }
    // Keeps only a value above 0; anything else switches the upper bound off (0).
    void setMaxValue(double value);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString toolTipText() const;
    void setToolTipText(const QString& text);
    QString passwordChar() const;
    // The first character hides what is typed; an empty text shows it.
    void setPasswordChar(const QString& character);
    int hDC() const { return m_hDC; }
    void setHDC(int hdc);
    bool hasDC() const { return m_hasDC; }
    void setHasDC(bool value);
    QColor foreColor() const;
    // An invalid colour returns to the system's window text colour.
    void setForeColor(const QColor& color);
    QObject* controls() const { return m_controls; }
    void setControls(QObject* controls);
    // 0 none, 1 fixed single.
    int borderStyle() const;
    void setBorderStyle(int style);
    // 0 transparent, 1 opaque.
    int backStyle() const;
    void setBackStyle(int style);
    QColor backColor() const;
    // An invalid colour returns to the system's window background colour.
    void setBackColor(const QColor& color);
    QWidget* activeControl() const;
    QFont textFont() const;
    void setTextFont(const QFont& font);
    bool isLocked() const;
    void setLocked(bool locked);
    bool isMultiLine() const { return false; }
    // 0 flat, 1 3-D. Qt draws no such difference; the value is TxtNumber's dynamic property
    // "Appearance", so that a style sheet can select on it.
    int appearance() const;
    void setAppearance(int appearance);
    // 0 left, 1 right, 2 centre.
    int alignment() const;
    void setAlignment(int alignment);
    DataFormat dataFormat() const { return m_dataFormat; }
    void setDataFormat(DataFormat format);

    // Runs the validation of TxtNumber when it has the focus; false when it cancelled.
    Q_INVOKABLE bool ValidateControls();
    Q_INVOKABLE float TextWidth(const QString& str) const;
    Q_INVOKABLE float TextHeight(const QString& str) const;
    // Width and Height in twips; the control keeps at least 400 x 310 twips.
    Q_INVOKABLE void Size(float Width, float Height);
    // Accepts its arguments and does nothing.
    Q_INVOKABLE void AsyncRead(const QString& Target, int AsyncType,
                               const QVariant& PropertyName = {},
                               const QVariant& AsyncReadOptions = {});

    // The control's size in twips, as last set by Size() or by a resize.
    QSizeF extentTwips() const { return m_extent; }

    // The state of a newly placed control.
    void initProperties();
    // Loads the properties that writeProperties saved.
    void readProperties(const textvexa4::PropertyBag& bag);
    // Saves the properties; values equal to their defaults are left out.
    void writeProperties(textvexa4::PropertyBag& bag) const;

    // Where beeps and bound messages go; null restores real beeps and message boxes.
    // The notifier must outlive the control or be replaced first.
    void setNotifier(textvexa4::Notifier* notifier);

    // The help text of a member, empty when it has none.
    static QString helpText(const QString& member);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // After the key filter; setting KeyAscii to 0 swallows the key, another code replaces it.
    // Each character that an input method commits comes as a key of its own.
    void KeyPress(int& KeyAscii);
    // Carries the Qt key code; 0 swallows a key that types no character, another code
    // replaces it.
    void KeyDown(int& KeyAscii);
    void Paint();
    void Change();
    // After the lower-bound check; Cancel true keeps the focus in the box.
    void Validate(bool& Cancel);
    void Show();
    // Declared for hosts written against the full event set; never raised.
    void Resize();
    // Every property put names its property here after storing the value.
    void PropertyChanged(const QString& PropertyName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void notifyChanged(const char* propertyName);
    void placeTextBox();
    void applyColors();
    void applyMousePointer();
    QFont ambientFont() const;
    textvexa4::Notifier& notifier() const;

    void onTextChanged();
    void selectAllText();
    bool handleKeyPress(const QKeyEvent& event);
    bool handleInputMethod(const QInputMethodEvent& event);
    // Filters one character as a typed key would be, raises KeyPress and hands on what is left.
    void typeCommittedCharacter(char32_t character);
    void handleFocusIn(const QFocusEvent& event);
    void handleFocusOut(const QFocusEvent& event);
    void forwardToTextBox(QEvent& event);
    // Lower-bound correction and the Validate event; returns Cancel.
    bool validateTextBox();
    // The bound checks once the focus has left the control.
    void checkBoundsAfterLeaving();
    void showBoundMessage(const QString& text);

    QLineEdit* m_txt;
    textvexa4::PasswordCharStyle* m_passwordStyle = nullptr;
    textvexa4::Notifier* m_notifier = nullptr;
    DataType m_dataType = Alltype;
    DataFormat m_dataFormat = Sentence;
    double m_minValue = 0;
    double m_maxValue = 0;
    QString m_title;
    int m_hDC = 0;
    bool m_hasDC = false;
    QPointer<QObject> m_controls;
    // Colours as the property store keeps them: 0x00BBGGRR, or 0x80000000 plus the index of a
    // system colour that follows the colour scheme.
    quint32 m_foreColor;
    quint32 m_backColor;
    int m_mousePointer = 0;
    QPixmap m_mouseIcon;
    QSizeF m_extent;
    bool m_forwarding = false;          // an event of our own is on its way to TxtNumber
    bool m_quiet = false;               // puts do not tell the container
    bool m_leftForOtherWindow = false;  // TxtNumber lost the focus when its window did
};
