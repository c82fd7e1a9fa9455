/*
 * Qt Test cases for three number routines in textvexa4. Val reads the number at the start of a
 * string. numberText writes a double as plain decimal digits. formatNumberText applies a
 * NumberPattern to number text. Each slot pairs a data table with a body that fetches one row and
 * compares the result of a single call, and the functions share no state between rows.
 */
#include <QTest>

#include <limits>

#include "support/testregistry.h"
#include "vexanumbers.h"

using textvexa4::NumberPattern;

class TestVexaNumbers : public QObject {
    Q_OBJECT

private slots:
    // Blanks, tabs and line feeds are skipped anywhere in the number, while a carriage return, a
    // letter, a comma or a second point ends it. Text with no leading number reads as 0.
    void valReadsTheLeadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no leading number") << "abc" << 0.0;
        QTest::newRow("stops at a letter") << "12abc" << 12.0;
        QTest::newRow("blanks anywhere") << " 1 2\t3\n" << 123.0;
        QTest::newRow("blank after the sign") << "- 4.5" << -4.5;
        QTest::newRow("carriage return stops") << "1\r2" << 1.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("negative point first") << "-.5" << -0.5;
        QTest::newRow("plus sign") << "+7" << 7.0;
        // A second sign ends reading before any digit, so "--5" gives 0.
        QTest::newRow("two signs") << "--5" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("comma is no decimal point") << "1,5" << 1.0;
        QTest::newRow("exponent") << "2.5E-2" << 0.025;
        // Blanks around the exponent letter are skipped too, so "1 e 3" reads as 1 times 10 to the
        // 3, that is 1000.
        QTest::newRow("exponent with blanks") << "1 e 3" << 1000.0;
        QTest::newRow("d exponent") << "1d2" << 100.0;
        // An exponent letter with no digits after it is ignored, and the mantissa 4 stands.
        QTest::newRow("exponent without digits") << "4e" << 4.0;
        QTest::newRow("hexadecimal") << "&H1F" << 31.0;
        QTest::newRow("hexadecimal lower case") << "&h1fz" << 31.0;
        // &H reads hexadecimal and &O reads octal, in either letter case. Reading stops at the
        // first digit that is not valid for the base, so "&O78" stops after 7. Any other letter
        // after & gives 0.
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("octal stops at 8") << "&O78" << 7.0;
        QTest::newRow("ampersand alone") << "&X1" << 0.0;
        QTest::newRow("negative zero") << "-0" << 0.0;
        // Too large an exponent gives infinity, and too small a one gives 0.
        QTest::newRow("overflow") << "1e999" << std::numeric_limits<double>::infinity();
        QTest::newRow("underflow") << "1e-999" << 0.0;
    }
    void valReadsTheLeadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        const double read = textvexa4::Val(text);
        QCOMPARE(read, value);
        // The sign bit may be set only when a negative result is expected, so "-0" and an
        // underflow must give positive zero.
        QVERIFY(!std::signbit(read) || value < 0);
    }

    // numberText never uses an exponent. It writes the shortest digits that identify the double
    // and pads with zeros to the point. For example, 1e30 prints as "1" and 30 zeros, not as the
    // longer exact binary value.
    void numberTextIsShortestPlainDecimal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 5.0 << "5";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("below one") << 0.5 << "0.5";
        QTest::newRow("negative") << -12.25 << "-12.25";
        // The shortest form is "0.1", not the longer binary expansion of the stored double.
        QTest::newRow("no binary noise") << 0.1 << "0.1";
        QTest::newRow("large without exponent") << 1e20 << "100000000000000000000";
        QTest::newRow("small without exponent") << 1e-7 << "0.0000001";
        QTest::newRow("large beyond exact digits") << 1e30 << "1" + QString(30, u'0');
        // 1.25e25 has the digits 125 followed by 23 zeros, 26 digits in all.
        QTest::newRow("negative large with digits") << -1.25e25 << "-125" + QString(23, u'0');
        // The 17 significant digits plus 292 zeros give the 309 digits of the largest double.
        QTest::newRow("largest") << std::numeric_limits<double>::max()
                                 << "17976931348623157" + QString(292, u'0');
        // The smallest denormal, about 4.9e-324, prints as 5 in the 324th decimal place: 323 zeros
        // and then the 5.
        QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min()
                                  << "0." + QString(323, u'0') + "5";
        QTest::newRow("digits on both sides") << 98765.4321 << "98765.4321";
        // Negative zero prints without a sign, and infinity as the word "Infinity".
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity";
    }
    void numberTextIsShortestPlainDecimal() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(textvexa4::numberText(value), text);
    }

    // TwoDecimals always shows two decimals and drops a leading zero before the point.
    // TwoOrThreeDecimals adds a third decimal only when it is not 0 after rounding. Text that is
    // not wholly a number, apart from blanks around it, comes back unchanged.
    void numberPatterns_data() {
        QTest::addColumn<NumberPattern>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formatted");
        const auto two = NumberPattern::TwoDecimals;
        const auto three = NumberPattern::TwoOrThreeDecimals;
        QTest::newRow("#.00 rounds") << two << "3.14159"
                                     << "3.14";
        QTest::newRow("#.00 no leading zero") << two << "0.5"
                                              << ".50";
        QTest::newRow("#.00 whole number") << two << "7"
                                           << "7.00";
        // The double nearest 2.345 lies just below it, yet the result is "2.35", so rounding
        // follows the decimal text.
        QTest::newRow("#.00 rounds as written") << two << "2.345"
                                                << "2.35";
        QTest::newRow("#.00 carries") << two << "99.999"
                                      << "100.00";
        QTest::newRow("#.00 negative") << two << "-3.14159"
                                       << "-3.14";
        QTest::newRow("#.00 negative below one") << two << "-0.5"
                                                 << "-.50";
        // -0.001 rounds to zero and shows ".00" without a minus sign.
        QTest::newRow("#.00 rounds to zero") << two << "-0.001"
                                             << ".00";
        QTest::newRow("#.00 exponent") << two << "1.5e3"
                                       << "1500.00";
        QTest::newRow("#.00 hexadecimal") << two << "&H1F"
                                          << "31.00";
        QTest::newRow("#.00 blanks around") << two << " 4.2 "
                                            << "4.20";
        QTest::newRow("#.00 not a number") << two << "abc"
                                           << "abc";
        QTest::newRow("#.00 trailing letters") << two << "12abc"
                                               << "12abc";
        // Val would read this text as 123, but the inner blank makes formatNumberText keep the
        // text as it is.
        QTest::newRow("#.00 inner blank") << two << "1 2"
                                          << "1 2";
        QTest::newRow("#.00 sign alone") << two << "-"
                                         << "-";
        QTest::newRow("#.00 empty") << two << ""
                                    << "";
        QTest::newRow("#.00 large") << two << "1e30"
                                    << "1" + QString(30, u'0') + ".00";
        // An exponent that overflows is not formatted, and the text is kept.
        QTest::newRow("#.00 overflow") << two << "1e999"
                                       << "1e999";
        QTest::newRow("#.00# two decimals") << three << "2.5"
                                            << "2.50";
        QTest::newRow("#.00# third decimal") << three << "2.3456"
                                             << "2.346";
        // 2.3404 rounds to 2.340; the zero third decimal is dropped, leaving "2.34".
        QTest::newRow("#.00# zero third decimal") << three << "2.3404"
                                                  << "2.34";
        // 0.0005 rounds up at the third decimal to ".001", with no leading zero.
        QTest::newRow("#.00# below one") << three << "0.0005"
                                         << ".001";
        QTest::newRow("#.00# negative") << three << "-2.3456"
                                        << "-2.346";
        // 9.9999 rounds to 10.000; the zero third decimal is dropped, giving "10.00".
        QTest::newRow("#.00# carries") << three << "9.9999"
                                       << "10.00";
        QTest::newRow("#.00# not a number") << three << "abc"
                                            << "abc";
    }
    void numberPatterns() {
        QFETCH(NumberPattern, pattern);
        QFETCH(QString, text);
        QFETCH(QString, formatted);
        QCOMPARE(textvexa4::formatNumberText(text, pattern), formatted);
    }
};

TABRIX_TEST_CLASS(TestVexaNumbers)
#include "tst_vexanumbers.moc"
