#include "document/core/nodetypes.h"

#include <cstring>

namespace Velto::Document::NodeTypes {

namespace {

struct KindRow
{
    const char *key;
    int kind;
};

const KindRow kindRows[] = {
    { "text", IdeaNodeTypes::Text },
    { "hyperlink", IdeaNodeTypes::Hyperlink },
    { "toc", IdeaNodeTypes::TOC },
    { "bib", IdeaNodeTypes::Bib },
    { "bibref", IdeaNodeTypes::BibRef },
    { "table", IdeaNodeTypes::Table },
    { "lot", IdeaNodeTypes::LOT },
    { "image", IdeaNodeTypes::Image },
    { "loi", IdeaNodeTypes::LOI },
};

} // namespace

QList<int> types()
{
    QList<int> result;
    for (const KindRow &row : kindRows)
        result.append(row.kind);
    return result;
}

QString keyFromType(int kind)
{
    for (const KindRow &row : kindRows) {
        if (row.kind == kind)
            return QString::fromLatin1(row.key);
    }
    return QString();
}

int typeFromKey(const QString &key)
{
    // Compared as bytes with their length, so a key followed by a null character is no key.
    const QByteArray bytes = key.toLocal8Bit();
    for (const KindRow &row : kindRows) {
        if (bytes == QByteArray(row.key))
            return row.kind;
    }
    return -1;
}

int typeFromKey(const char *key)
{
    if (!key)
        return -1;
    for (const KindRow &row : kindRows) {
        if (std::strcmp(row.key, key) == 0)
            return row.kind;
    }
    return -1;
}

} // namespace Velto::Document::NodeTypes
