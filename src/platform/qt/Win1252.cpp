/*
 * Converts text character by character between the core's byte strings and Qt's UTF-16.
 */
#include "platform/qt/Win1252.h"

#include "platform/CodePage1252.h"

QString ToQString(const std::string& bytes) {
    QString s;
    s.reserve(static_cast<qsizetype>(bytes.size()));
    // The loop's unsigned char matters: byte 0x80 must arrive as 128, not as a negative number.
    for (unsigned char c : bytes) s.append(QChar(CodePage1252Char(c)));
    return s;
}

std::string FromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the 16-bit range is one character: one '?'.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += '?';
            // Steps over the low half; an unpaired surrogate goes to CodePage1252Byte instead.
            ++i;
            continue;
        }
        out += CodePage1252Byte(text.at(i).unicode());
    }
    return out;
}
