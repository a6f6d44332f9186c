#pragma once

// The nine kinds of idea. In memory a kind is its code (a single bit, so kinds combine into masks);
// in files and style attributes it is its key ("text", "hyperlink", ...).

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QPixmap;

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

// The class-like name ("Text", "BibRef", ...); a null text for an unknown kind.
QString typeClassName(int kind);
// The translated display name and short label; empty for an unknown kind.
QString typeName(int kind);
QStringList typeNames();
QString shortLabel(int kind);
// The node type code of an idea of the kind; 0 for an unknown kind.
int nodeTypeCode(int kind);

// The kind's icon at size x size (0: the standard icon size). The first picture made for a kind is
// kept and scaled for every later call.
QPixmap icon(int kind, int size = 0);
// Where icon() finds its pictures by name ("text", "listofimagerefs", ...) and the standard icon size;
// installed by the application. Without a lookup, or for a name it lacks, icon() draws a picture.
void setPixmapLookup(std::function<QPixmap(const QString &name)> lookup);
void setStandardIconSize(std::function<int()> size);
// The installed lookup's picture of that name, as it is; a null pixmap without a lookup.
QPixmap namedPixmap(const QString &name);

// Whether an idea of `kind` ranks above one of `other` (it becomes the parent when two ideas of one
// level are linked).
bool outranks(int kind, int other);
// Whether ideas of the kinds in the mask `other` may be linked below an idea of `kind`.
bool allowsBelow(int kind, int other);
// Hyperlink and reference: the kinds that point elsewhere.
bool isLinkType(int kind);
// Hyperlink, reference, table and image.
bool isObjectType(int kind);

} // namespace NodeTypes

} // namespace Velto::Document
