#include "vexanumbers.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace textvexa4 {
namespace {

bool isSkippedByVal(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDecimalDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The value of c as a digit of the radix, or -1 when it is none.
int digitValue(QChar c, int radix) {
    int value = -1;
    if (isDecimalDigit(c)) {
        value = c.unicode() - u'0';
    } else if (c >= u'a' && c <= u'f') {
        value = c.unicode() - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
        value = c.unicode() - u'A' + 10;
    }
    return value < radix ? value : -1;
}

// Walks a text for Val, stepping over the characters that Val ignores.
class ValReader {
public:
    explicit ValReader(QStringView text) : m_text(text) {}

    // The next character that counts, or a null character at the end.
    QChar peek() {
        while (m_pos < m_text.size() && isSkippedByVal(m_text[m_pos])) {
            ++m_pos;
        }
        return m_pos < m_text.size() ? m_text[m_pos] : QChar();
    }
    void advance() { ++m_pos; }
    bool take(QChar c) {
        if (peek() != c) {
            return false;
        }
        advance();
        return true;
    }
    // Appends the decimal digits ahead to spelled; returns how many there were.
    int takeDigits(QString& spelled) {
        int count = 0;
        for (QChar c = peek(); isDecimalDigit(c); c = peek()) {
            spelled += c;
            advance();
            ++count;
        }
        return count;
    }
    bool takeSign(QString& spelled) {
        const QChar c = peek();
        if (c != u'+' && c != u'-') {
            return false;
        }
        spelled += c;
        advance();
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

double readRadixDigits(ValReader& reader, int radix) {
    double value = 0;
    for (int digit = digitValue(reader.peek(), radix); digit >= 0;
         digit = digitValue(reader.peek(), radix)) {
        value = value * radix + digit;
        reader.advance();
    }
    return value;
}

// A whole text (blanks around it aside) spelled as one number: "-1.5e3", ".5", "&H1F".
bool isNumberText(QStringView text) {
    const QStringView number = text.trimmed();
    qsizetype pos = 0;
    const auto at = [&number](qsizetype i) { return i < number.size() ? number[i] : QChar(); };
    const auto skipDigits = [&](int radix) {
        const qsizetype start = pos;
        while (digitValue(at(pos), radix) >= 0) {
            ++pos;
        }
        return pos - start;
    };
    if (at(0) == u'&') {
        const QChar prefix = at(1).toUpper();
        if (prefix != u'H' && prefix != u'O') {
            return false;
        }
        pos = 2;
        return skipDigits(prefix == u'H' ? 16 : 8) > 0 && pos == number.size();
    }
    if (at(pos) == u'+' || at(pos) == u'-') {
        ++pos;
    }
    qsizetype mantissaDigits = skipDigits(10);
    if (at(pos) == u'.') {
        ++pos;
        mantissaDigits += skipDigits(10);
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (const QChar marker = at(pos).toLower(); marker == u'e' || marker == u'd') {
        ++pos;
        if (at(pos) == u'+' || at(pos) == u'-') {
            ++pos;
        }
        if (skipDigits(10) == 0) {
            return false;
        }
    }
    return pos == number.size();
}

// |value| with exactly `decimals` decimals, rounded half away from zero on its shortest decimal
// digits, so that 2.345 rounds up as written rather than as the nearest double lies.
struct RoundedDecimal {
    QString integerDigits;
    QString fractionDigits;
    bool isZero() const {
        const auto zero = [](QChar c) { return c == u'0'; };
        return std::all_of(integerDigits.begin(), integerDigits.end(), zero) &&
               std::all_of(fractionDigits.begin(), fractionDigits.end(), zero);
    }
};

RoundedDecimal roundDecimal(double magnitude, qsizetype decimals) {
    const QString plain = numberText(magnitude);
    const qsizetype point = plain.indexOf(u'.');
    QString integerDigits = point < 0 ? plain : plain.left(point);
    QString fractionDigits = point < 0 ? QString() : plain.mid(point + 1);
    if (fractionDigits.size() > decimals) {
        const bool roundUp = fractionDigits[decimals] >= u'5';
        fractionDigits.truncate(decimals);
        if (roundUp) {
            QString digits = integerDigits + fractionDigits;
            qsizetype i = digits.size() - 1;
            for (; i >= 0 && digits[i] == u'9'; --i) {
                digits[i] = u'0';
            }
            if (i < 0) {
                digits.prepend(u'1');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
            }
            integerDigits = digits.left(digits.size() - decimals);
            fractionDigits = digits.right(decimals);
        }
    }
    fractionDigits = fractionDigits.leftJustified(decimals, u'0');
    return {integerDigits, fractionDigits};
}

}  // namespace

double Val(QStringView text) {
    ValReader reader(text);
    if (reader.take(u'&')) {
        const QChar prefix = reader.peek().toUpper();
        if (prefix != u'H' && prefix != u'O') {
            return 0;
        }
        reader.advance();
        return readRadixDigits(reader, prefix == u'H' ? 16 : 8);
    }
    QString spelled;  // the number as the C locale spells it
    reader.takeSign(spelled);
    int mantissaDigits = reader.takeDigits(spelled);
    if (reader.take(u'.')) {
        spelled += u'.';
        mantissaDigits += reader.takeDigits(spelled);
    }
    if (mantissaDigits == 0) {
        return 0;
    }
    if (const QChar marker = reader.peek().toLower(); marker == u'e' || marker == u'd') {
        reader.advance();
        QString exponent = QStringLiteral("e");
        reader.takeSign(exponent);
        if (reader.takeDigits(exponent) > 0) {
            spelled += exponent;
        }
    }
    // QString::toDouble reads the C locale, gives an infinity on overflow and 0 on underflow.
    const double value = spelled.toDouble();
    return value == 0 ? 0.0 : value;
}

QString numberText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    if (value == 0) {
        return QStringLiteral("0");
    }
    // The fixed form of to_chars writes every digit of the binary value (1e30 would show as
    // 1000000000000000019884624838656); the scientific form gives the shortest digits that read
    // back the same, which are then written out without the exponent.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            std::fabs(value), std::chars_format::scientific);
    if (error != std::errc()) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
    const QString scientific = QString::fromLatin1(buffer.data(), end - buffer.data());
    const qsizetype marker = scientific.indexOf(u'e');
    const QString digits = scientific.left(marker).remove(u'.');
    const int exponent = scientific.mid(marker + 1).toInt();
    // The number is 0.digits times ten to the power of integerLength.
    const qsizetype integerLength = exponent + 1;
    QString plain;
    if (integerLength <= 0) {
        plain = QStringLiteral("0.") + QString(-integerLength, u'0') + digits;
    } else if (integerLength >= digits.size()) {
        plain = digits + QString(integerLength - digits.size(), u'0');
    } else {
        plain = digits.left(integerLength) + u'.' + digits.mid(integerLength);
    }
    return value < 0 ? u'-' + plain : plain;
}

QString formatNumberText(const QString& text, NumberPattern pattern) {
    if (!isNumberText(text)) {
        return text;
    }
    const double value = Val(text);
    if (!std::isfinite(value)) {
        return text;
    }
    const bool optionalThirdDecimal = pattern == NumberPattern::TwoOrThreeDecimals;
    RoundedDecimal rounded = roundDecimal(std::fabs(value), optionalThirdDecimal ? 3 : 2);
    if (optionalThirdDecimal && rounded.fractionDigits.endsWith(u'0')) {
        rounded.fractionDigits.chop(1);
    }
    QString result;
    if (value < 0 && !rounded.isZero()) {
        result += u'-';
    }
    if (rounded.integerDigits != u"0") {
        result += rounded.integerDigits;
    }
    return result + u'.' + rounded.fractionDigits;
}

}  // namespace textvexa4
