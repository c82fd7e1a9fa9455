#include "keyfilter.h"

#include <QStringView>

namespace textvexa4 {
namespace {

QStringView admittedCharacters(VexaTextBox::DataType type) {
    switch (type) {
        case VexaTextBox::AlphaNumeric:
            return u"1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-+";
        case VexaTextBox::Numeric:
            return u"1234567890.-";
        case VexaTextBox::WholeNos:
            return u"1234567890-";
        default:
            return {};
    }
}

}  // namespace

int filterKeyAscii(VexaTextBox::DataType type, int keyAscii, const QString& text) {
    if (type == VexaTextBox::Alltype || keyAscii <= 32) {
        return keyAscii;
    }
    if (keyAscii > 0xFFFF || !admittedCharacters(type).contains(QChar(keyAscii))) {
        return 0;
    }
    if (type == VexaTextBox::Numeric && keyAscii == u'.' && text.contains(u'.')) {
        return 0;
    }
    return keyAscii;
}

}  // namespace textvexa4
