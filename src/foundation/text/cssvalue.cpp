/*
 * Writes text as CSS values, quoting and escaping whatever could be read as syntax.
 */
#include "foundation/text/cssvalue.h"

#include "foundation/text/htmlscanner.h"

namespace Velto::UIUtil {

namespace {

bool isPlainCssCharacter(uint c)
{
    return QChar::isLetterOrNumber(c) || c == ' ' || c == '-' || c == '_' || c == '.' || c == ',';
}

} // namespace

QString cssString(const QString &value)
{
    QString out = QStringLiteral("'");
    // Going by whole code points gives a character beyond U+FFFF one escape instead of two
    // surrogate halves.
    for (const uint c : value.toUcs4()) {
        if (isPlainCssCharacter(c))
            Util::appendCodePoint(out, char32_t(c));
        else if (c != 0)
            out += QLatin1Char('\\') + QString::number(c, 16) + QLatin1Char(' ');
    }
    return out + QLatin1Char('\'');
}

QString cssFontFamilyValue(const QString &family)
{
    // Bare only as CSS identifiers: each word starts with a letter and holds letters, digits and "-".
    const QString name = family.trimmed();
    bool bare = !name.isEmpty();
    for (int i = 0; bare && i < name.size(); ++i) {
        const QChar c = name.at(i);
        // The second of two blanks counts as a word start and is no letter, so such a name gets
        // quoted.
        const bool wordStart = i == 0 || name.at(i - 1) == QLatin1Char(' ');
        bare = wordStart ? c.isLetter()
                         : c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(' ');
    }
    return bare ? name : cssString(name);
}

} // namespace Velto::UIUtil
