#include "db/textcodec.h"

namespace tabrix::db {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

char* putCodePoint(char32_t cp, char* out) {
    if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

}  // namespace

qsizetype utf16ToUtf8(const char16_t* text, qsizetype length, char* out) {
    char* const start = out;
    for (qsizetype i = 0; i < length; ++i) {
        const char32_t unit = text[i];
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
        } else if (isHighSurrogate(unit) && i + 1 < length && isLowSurrogate(text[i + 1])) {
            const char32_t low = text[++i];
            out = putCodePoint(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            out = putCodePoint(kReplacement, out);
        } else {
            out = putCodePoint(unit, out);
        }
    }
    return out - start;
}

}  // namespace tabrix::db
