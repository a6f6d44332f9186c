/*
 * Filters UTF-16 text down to what XML 1.0 can hold. One predicate judges a unit together with its
 * neighbours, and both removal functions rely on it.
 */
#include "io/export/exportxmltext.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

namespace Velto::Persistence {

bool isXmlTextUnit(const QString &text, int index)
{
    const QChar c = text.at(index);
    const ushort unit = c.unicode();
    if (unit < 0x20)
        return unit == '\t' || unit == '\n' || unit == '\r';
    // U+1F600 is stored as D83D DE00 and both units pass; D83D at the end of the text fails.
    if (c.isHighSurrogate())
        return index + 1 < text.size() && text.at(index + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return index > 0 && text.at(index - 1).isHighSurrogate();
    return unit != 0xFFFE && unit != 0xFFFF;
}

QString withoutXmlInvalidText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // Judged against the unchanged input, so a dropped unit cannot bring two lone surrogates
        // together as a pair.
        if (isXmlTextUnit(text, i))
            result += text.at(i);
    }
    return result;
}

void removeXmlInvalidText(QTextDocument *document)
{
    if (!document)
        return;
    const QString plain = document->toRawText();
    // All positions are collected before the first removal, since removing text shifts what
    // follows.
    QVector<int> positions;
    for (int i = 0; i < plain.size(); ++i) {
        if (!isXmlTextUnit(plain, i))
            positions.append(i);
    }
    // From the end, so that earlier positions stay where they are.
    QTextCursor cursor(document);
    for (int i = positions.size() - 1; i >= 0; --i) {
        cursor.setPosition(positions.at(i));
        cursor.setPosition(positions.at(i) + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

} // namespace Velto::Persistence
