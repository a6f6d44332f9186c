#pragma once

// The nine kinds of idea. In memory a kind is its code (a single bit, so kinds combine into masks);
// in files and style attributes it is its key ("text", "hyperlink", ...).

#include <QList>
#include <QObject>
#include <QString>

namespace Velto::Document {

namespace IdeaNodeTypes {
Q_NAMESPACE

enum IdeaNodeType
{
    Text = 1,
    Hyperlink = 2,
    TOC = 4,
    Bib = 8,
    BibRef = 16,
    Table = 32,
    LOT = 64,
    Image = 128,
    LOI = 256
};
Q_ENUM_NS(IdeaNodeType)

} // namespace IdeaNodeTypes

namespace NodeTypes {

// Every kind code in table order (1, 2, 4, ... 256); every list of kinds follows this order.
QList<int> types();

// The key of a kind; a null text for a code that is no kind.
QString keyFromType(int kind);
inline QString typeToKey(int kind)
{
    return keyFromType(kind);
}
inline QString typeKey(int kind)
{
    return keyFromType(kind);
}

// The kind whose key equals the text exactly (keys are lower case); -1 when none.
int typeFromKey(const QString &key);
int typeFromKey(const char *key);

} // namespace NodeTypes

} // namespace Velto::Document
