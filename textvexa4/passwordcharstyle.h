#pragma once

#include <QChar>
#include <QProxyStyle>

namespace textvexa4 {

// The application's style, drawing hidden text with a chosen character.
class PasswordCharStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit PasswordCharStyle(QChar character) : m_character(character) {}

    QChar character() const { return m_character; }
    void setCharacter(QChar character) { m_character = character; }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return m_character.unicode();
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_character;
};

}  // namespace textvexa4
