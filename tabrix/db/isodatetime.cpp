#include "db/isodatetime.h"

namespace tabrix::db {

namespace {

class Scanner {
public:
    explicit Scanner(QByteArrayView text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool take(char expected) {
        if (pos_ < text_.size() && text_[pos_] == expected) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Exactly `digits` decimal digits.
    std::optional<int> number(int digits) {
        if (pos_ + digits > text_.size()) {
            return std::nullopt;
        }
        int value = 0;
        for (int i = 0; i < digits; ++i) {
            const char ch = text_[pos_ + i];
            if (ch < '0' || ch > '9') {
                return std::nullopt;
            }
            value = value * 10 + (ch - '0');
        }
        pos_ += digits;
        return value;
    }
    // Milliseconds of a fraction after ".": at least one digit, the rest beyond three ignored.
    std::optional<int> milliseconds() {
        int value = 0;
        int digits = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            if (digits < 3) {
                value = value * 10 + (text_[pos_] - '0');
            }
            ++digits;
            ++pos_;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        for (int i = digits; i < 3; ++i) {
            value *= 10;
        }
        return value;
    }

private:
    QByteArrayView text_;
    qsizetype pos_ = 0;
};

std::optional<QDate> readDate(Scanner& in) {
    const auto year = in.number(4);
    if (!year || !in.take('-')) {
        return std::nullopt;
    }
    const auto month = in.number(2);
    if (!month || !in.take('-')) {
        return std::nullopt;
    }
    const auto day = in.number(2);
    if (!day) {
        return std::nullopt;
    }
    const QDate date(*year, *month, *day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QTime> readTime(Scanner& in) {
    const auto hour = in.number(2);
    if (!hour || !in.take(':')) {
        return std::nullopt;
    }
    const auto minute = in.number(2);
    if (!minute) {
        return std::nullopt;
    }
    int second = 0;
    int msec = 0;
    if (in.take(':')) {
        const auto seconds = in.number(2);
        if (!seconds) {
            return std::nullopt;
        }
        second = *seconds;
        if (in.take('.')) {
            const auto fraction = in.milliseconds();
            if (!fraction) {
                return std::nullopt;
            }
            msec = *fraction;
        }
    }
    const QTime time(*hour, *minute, second, msec);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

}  // namespace

std::optional<DateAndTime> parseIsoDateTime(QByteArrayView text) {
    Scanner in(text);
    const bool timeAlone = text.size() >= 3 && text[2] == ':';
    if (timeAlone) {
        const auto time = readTime(in);
        return time && in.atEnd() ? std::optional<DateAndTime>(DateAndTime{{}, *time})
                                  : std::nullopt;
    }
    const auto date = readDate(in);
    if (!date) {
        return std::nullopt;
    }
    if (in.atEnd()) {
        return DateAndTime{*date, {}};
    }
    if (!in.take(' ') && !in.take('T')) {
        return std::nullopt;
    }
    const auto time = readTime(in);
    return time && in.atEnd() ? std::optional<DateAndTime>(DateAndTime{*date, *time})
                              : std::nullopt;
}

QByteArray isoDateTimeText(const DateAndTime& value) {
    // Written by hand: Qt's date formatting costs more than reading a whole row.
    char text[32];
    int length = 0;
    const auto digits = [&](int number, int count) {
        for (int place = count - 1; place >= 0; --place) {
            text[length + place] = static_cast<char>('0' + number % 10);
            number /= 10;
        }
        length += count;
    };
    if (!value.date.isNull()) {
        int year = 0;
        int month = 0;
        int day = 0;
        value.date.getDate(&year, &month, &day);
        if (year < 0 || year > 9999) {
            return value.date.toString(Qt::ISODate).toLatin1();
        }
        digits(year, 4);
        text[length++] = '-';
        digits(month, 2);
        text[length++] = '-';
        digits(day, 2);
    }
    if (!value.time.isNull()) {
        if (length > 0) {
            text[length++] = ' ';
        }
        digits(value.time.hour(), 2);
        text[length++] = ':';
        digits(value.time.minute(), 2);
        text[length++] = ':';
        digits(value.time.second(), 2);
        if (value.time.msec() != 0) {
            text[length++] = '.';
            digits(value.time.msec(), 3);
        }
    }
    return QByteArray(text, length);
}

}  // namespace tabrix::db
