#pragma once

// Ids read where their text lies.

#include <QStringView>
#include <QUuid>

namespace Velto::UIUtil {

namespace UuidTextDetail {

// The value of each hex digit below 128, -1 for every other character.
struct HexDigits
{
    constexpr HexDigits()
        : value()
    {
        for (int c = 0; c < 128; ++c)
            value[c] = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'      ? c - 'a' + 10
                : c >= 'A' && c <= 'F'      ? c - 'A' + 10
                                            : -1;
    }
    signed char value[128];
};
inline constexpr HexDigits hexDigits;

// The byte two digits give, or -1.
inline int hexByte(const QChar *at)
{
    const char16_t high = at[0].unicode();
    const char16_t low = at[1].unicode();
    if ((high | low) >= 128)
        return -1;
    const int h = hexDigits.value[high];
    const int l = hexDigits.value[low];
    return (h | l) < 0 ? -1 : h << 4 | l;
}

} // namespace UuidTextDetail

// The id at the start of the text, read as QUuid::fromString reads it: an optional opening brace,
// hex digits of either case in groups of 8-4-4-4-12, whatever follows ignored; null when there is
// none. QUuid first copies the text to Latin-1 and reads it digit by digit through calls; a map names
// its ideas and links in hundreds of thousands of these.
inline QUuid readUuid(QStringView text)
{
    const QChar *at = text.data();
    qsizetype left = text.size();
    if (left > 0 && at->unicode() == u'{') {
        ++at;
        --left;
    }
    if (left < 36 || at[8].unicode() != u'-' || at[13].unicode() != u'-' || at[18].unicode() != u'-'
        || at[23].unicode() != u'-')
        return QUuid();
    // Where each byte's two digits stand.
    static constexpr int places[16] = { 0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34 };
    uchar bytes[16];
    int invalid = 0;
    for (int i = 0; i < 16; ++i) {
        const int byte = UuidTextDetail::hexByte(at + places[i]);
        invalid |= byte;
        bytes[i] = uchar(byte);
    }
    if (invalid < 0)
        return QUuid();
    return QUuid(uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | bytes[3],
        ushort(bytes[4] << 8 | bytes[5]), ushort(bytes[6] << 8 | bytes[7]), bytes[8], bytes[9], bytes[10],
        bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

} // namespace Velto::UIUtil
