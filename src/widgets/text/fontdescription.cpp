/*
 * Builds the text from the font's properties: attribute words are gathered in a list and joined,
 * so their order is that of the tests, and the longer form puts family and size in front.
 */
#include "widgets/text/fontdescription.h"

#include "foundation/gui/imageinfo.h"

#include <QCoreApplication>
#include <QFont>
#include <QStringList>

namespace Velto::UIUtil {

namespace {

QString translated(const char *text)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks below, or the lookup misses
    // and the English word comes back.
    return QCoreApplication::translate("Velto::UIUtil::fontToPrettyString", text);
}

} // namespace

QString fontToPrettyString(const QFont &font)
{
    QStringList parts;
    // Medium (57) still reads as regular; anything heavier is shown as bold.
    if (font.weight() > QFont::Medium)
        parts << translated(QT_TRANSLATE_NOOP("Velto::UIUtil::fontToPrettyString", "Bold"));
    if (font.underline())
        parts << translated(QT_TRANSLATE_NOOP("Velto::UIUtil::fontToPrettyString", "Underlined"));
    if (font.style() != QFont::StyleNormal)
        parts << translated(QT_TRANSLATE_NOOP("Velto::UIUtil::fontToPrettyString", "Italic"));
    if (font.strikeOut())
        parts << translated(QT_TRANSLATE_NOOP("Velto::UIUtil::fontToPrettyString", "Strikeout"));
    if (font.overline())
        parts << translated(QT_TRANSLATE_NOOP("Velto::UIUtil::fontToPrettyString", "Overlined"));
    return parts.join(QLatin1Char(','));
}

QString fontToPrettyStringWithSize(const QFont &font)
{
    // `arg` applies to the literal alone, so a percent sign in the family name is left as it is.
    // Six significant digits print 10.5 as "10.5" and 12 as "12".
    QString text = primaryFontFamily(font) + QStringLiteral(",%1pt").arg(font.pointSizeF(), 0, 'g', 6);
    const QString attributes = fontToPrettyString(font);
    if (!attributes.isEmpty())
        text += QLatin1Char(',') + attributes;
    return text;
}

} // namespace Velto::UIUtil
