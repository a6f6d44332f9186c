/*
 * Gives a link tag's href attribute as a QUrl and writes one back, on top of the attribute access
 * of XMLTag.
 */
#include "richtext/anchortag.h"

#include <QUrl>

namespace Velto::UIUtil {

AnchorTag::AnchorTag()
{
    name = QStringLiteral("a");
}

AnchorTag::AnchorTag(const XMLTag &tag)
    : XMLTag(tag)
{ }

AnchorTag::AnchorTag(const QString &tagText)
    : XMLTag(tagText)
{ }

QUrl AnchorTag::url() const
{
    const QString href = attribute(QStringLiteral("href"));
    QUrl result(href, QUrl::TolerantMode);
    if (href.startsWith(QLatin1Char('#')))
        result.setFragment(href.mid(1));
    // setFragment takes the text without its "#", so four characters go: "://#abc" gives "abc".
    if (href.startsWith(QLatin1String("://#")))
        result.setFragment(href.mid(4));
    return result;
}

void AnchorTag::setUrl(const QUrl &url)
{
    setAttribute(QStringLiteral("href"), url.toString());
}

} // namespace Velto::UIUtil
