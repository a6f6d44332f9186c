/*
 * Parses a file into a DOM tree and collects one attribute from its matching elements, however
 * deep they lie.
 */
#include "widgets/links/ideatitles.h"

#include <QDomDocument>
#include <QFile>

namespace Velto::VeltoUtil {

QStringList readTextIdeaTitles(const QString &path)
{
    QStringList titles;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return titles;
    QDomDocument document;
    // With namespace processing off, tags are matched by their names as written.
    if (!document.setContent(&file, false))
        return titles;
    const QDomNodeList texts = document.elementsByTagName(QStringLiteral("Text"));
    // An element without the attribute adds an empty string.
    for (int i = 0; i < texts.size(); ++i)
        titles.append(texts.at(i).toElement().attribute(QStringLiteral("title")));
    return titles;
}

} // namespace Velto::VeltoUtil
