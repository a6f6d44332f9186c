/*
 * Derives the wildcard patterns of a format from the extensions its subclass reports, so that
 * these are listed only once: html and htm give "*.html *.htm".
 */
#include "io/import/docimporter.h"

namespace Velto::Persistence {

DocImporter::DocImporter() = default;

DocImporter::~DocImporter() = default;

QStringList DocImporter::filePatterns() const
{
    QStringList patterns;
    const QStringList suffixes = extensions();
    patterns.reserve(suffixes.size());
    for (const QString &suffix : suffixes)
        patterns.append(QStringLiteral("*.%1").arg(suffix));
    return patterns;
}

QString DocImporter::patternFilter() const
{
    return filePatterns().join(QLatin1Char(' '));
}

} // namespace Velto::Persistence
