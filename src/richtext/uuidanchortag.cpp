/*
 * Reads and writes the uuid that a link's href carries after its "#", through the attribute map of
 * the tag.
 */
#include "richtext/uuidanchortag.h"

#include <QUrl>

namespace Velto::UIUtil {

UuidAnchorTag::UuidAnchorTag()
{
    name = QStringLiteral("a");
}

UuidAnchorTag::UuidAnchorTag(const XMLTag &tag)
    : AnchorTag(tag)
{ }

UuidAnchorTag::UuidAnchorTag(const QString &tagText)
    : AnchorTag(tagText)
{ }

QUuid UuidAnchorTag::uuid() const
{
    const QString href = attribute(QStringLiteral("href"));
    // The prefix "://#" is four characters long, so the uuid text starts at 4. Malformed uuid text
    // gives the null uuid.
    if (href.startsWith(QLatin1String("://#")))
        return QUuid::fromString(QStringView(href).mid(4));
    if (href.startsWith(QLatin1Char('#')))
        return QUuid::fromString(QStringView(href).mid(1));
    return QUuid();
}

void UuidAnchorTag::setUuid(const QUuid &uuid)
{
    setAttribute(QStringLiteral("href"), QLatin1Char('#') + uuid.toString());
}

void UuidAnchorTag::setUrl(const QUrl &url)
{
    AnchorTag::setUrl(url);
}

} // namespace Velto::UIUtil
