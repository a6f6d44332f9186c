#include "foundation/io/filenameescaping.h"

#include <QVector>

namespace Velto::Util {

namespace {

struct EscapeRow
{
    char16_t character;
    const char *token;
};

// No token holds a character of the table, so the order does not matter.
const EscapeRow escapeRows[] = {
    { u'\'', "_SQ_" },
    { u'`', "_QU_" },
    { u'\\', "_BS_" },
    { u'/', "_SL_" },
    { u':', "_CO_" },
    { u'*', "_AS_" },
    { u'?', "_QM_" },
    { u'<', "_LT_" },
    { u'>', "_GT_" },
    { u'"', "_DQ_" },
    { u'|', "_BA_" },
};

bool isPunctuationOrSpace(QChar c)
{
    return c.isPunct() || c.isSpace();
}

} // namespace

QString escapeFileNameCharacters(const QString &text)
{
    QString result = text;
    for (const EscapeRow &row : escapeRows)
        result.replace(QChar(row.character), QLatin1String(row.token));
    return result;
}

QString webFileName(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char(' '), QLatin1Char('_'));
    escaped = escapeFileNameCharacters(escaped);

    QString result;
    result.reserve(escaped.size());
    // By code point, so a character outside the basic plane gives one "x", not one per surrogate.
    const QVector<uint> codePoints = escaped.toUcs4();
    for (uint cp : codePoints) {
        const uint c = cp <= 0xff ? cp : 0;
        if (c >= 1 && c <= 31) {
            result += QLatin1Char('_');
        } else if (c >= 32 && c <= 127) {
            result += QChar(c);
        } else {
            const QString decomposition = QChar::decomposition(cp);
            const ushort d = decomposition.isEmpty() ? 0 : decomposition.at(0).unicode();
            result += (d >= 32 && d <= 127) ? QChar(d) : QLatin1Char('x');
        }
    }
    result.replace(QLatin1Char('.'), QLatin1Char('_'));
    return result;
}

QString fileNameFromTitle(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char(':'), QLatin1Char('-'));
    // Folder separators would turn the title into a path.
    result.replace(QLatin1Char('/'), QLatin1Char('-'));
    result.replace(QLatin1Char('\\'), QLatin1Char('-'));
    int end = result.size();
    while (end > 0 && isPunctuationOrSpace(result.at(end - 1)))
        --end;
    int start = 0;
    while (start < end && isPunctuationOrSpace(result.at(start)))
        ++start;
    return result.mid(start, end - start);
}

} // namespace Velto::Util
