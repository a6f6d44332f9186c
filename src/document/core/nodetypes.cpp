/*
 * Answers questions about the kinds of idea from one constant table, searched row by row for a
 * kind code or a key. Lookups by code mostly go through rowOf(), which gives null for an unknown
 * code, and each caller then picks its own fallback. Icons add state shared by the whole program:
 * the two installed functions and one kept picture per table row. A lookup has to be installed
 * before a kind's first icon is requested, because the picture kept then serves all later
 * requests.
 */
#include "document/core/nodetypes.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

#include <cstring>

namespace Velto::Document::NodeTypes {

namespace {

struct KindRow
{
    // Plain ASCII, compared exactly and with case by both typeFromKey() overloads.
    const char *key;
    int kind;
    const char *className;
    const char *displayName;
    const char *label;
    int typeCode;
    // Compared only by outranks(); kinds with equal ranks, such as 5 and 5, do not outrank each
    // other.
    int rank;
    // A mask of kind codes. The text row's 495 is 511 - 16, so every kind except BibRef may go
    // below a text; the image row's 257 is 256 + 1, LOI and Text.
    int allowedBelow;
    const char *pixmapName;
};

// The macros only mark the texts for translation, and kindText() translates them at each call.
// Their context must stay the same as the one used there, or the translation is not found.
const KindRow kindRows[] = {
    { "text", IdeaNodeTypes::Text, "Text", QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "Text"),
        QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "TXT"), 4873, 10, 495, "text" },
    { "hyperlink", IdeaNodeTypes::Hyperlink, "Hyperlink",
        QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "Hyperlink"),
        QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "LNK"), 2825, 5, 1, "hyperlink" },
    { "toc", IdeaNodeTypes::TOC, "TOC", QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "Table of Contents"),
        QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "TOC"), 8969, 5, 1, "toc" },
    { "bib", IdeaNodeTypes::Bib, "Bib", QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "Reference List"),
        QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "RL"), 17161, 5, 25, "bib" },
    { "bibref", IdeaNodeTypes::BibRef, "BibRef", QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "Reference"),
        QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "REF"), 33545, 1, 8, "bibref" },
    { "table", IdeaNodeTypes::Table, "Table", QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "Table"),
        QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "TAB"), 66313, 2, 65, "table" },
    { "lot", IdeaNodeTypes::LOT, "LOT", QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "List of Tables"),
        QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "LOT"), 131849, 5, 33, "listoftablerefs" },
    { "image", IdeaNodeTypes::Image, "Image", QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "Image"),
        QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "IMG"), 262921, 1, 257, "image" },
    { "loi", IdeaNodeTypes::LOI, "LOI", QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "List of Images"),
        QT_TRANSLATE_NOOP("Velto::Document::NodeTypes", "LOI"), 525065, 5, 129, "listofimagerefs" },
};

constexpr int kindCount = int(sizeof(kindRows) / sizeof(kindRows[0]));
// Larger icons are not drawn: the size may come from settings.
constexpr int maxIconSize = 1024;
constexpr int fallbackIconSize = 16;

// Matches one whole code, so a mask such as 3 (Text and Hyperlink) finds no row. The pointer leads
// into kindRows, which lets icon() turn it into an index.
const KindRow *rowOf(int kind)
{
    for (const KindRow &row : kindRows) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

QString kindText(const char *text)
{
    return QCoreApplication::translate("Velto::Document::NodeTypes", text);
}

struct IconState
{
    std::function<QPixmap(const QString &)> lookup;
    std::function<int()> standardSize;
    // Slots follow the order of kindRows; a null pixmap means that no picture has been made for
    // that row yet.
    QPixmap cache[kindCount];
};

IconState &iconState()
{
    // Built at the first call and not at program start, since a QPixmap may only be constructed
    // once the application object exists. The two installers come through here too, so they have
    // the same precondition.
    static IconState state;
    return state;
}

QPixmap drawKindIcon(const QString &label, int size)
{
    QPixmap picture(size, size);
    // A new pixmap has undefined content, so the corners outside the disc must be cleared first.
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(0, 0, size, size));
        // The disc was drawn without an outline; the text needs a pen again, and a default one is
        // solid black.
        painter.setPen(QPen());
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, label);
    }
    // The painter's block has ended by now, as a mask must not be set on a pixmap that is still
    // being painted on.
    picture.setMask(picture.createHeuristicMask(true));
    return picture;
}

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
    // strcmp must not be given a null pointer.
    if (!key)
        return -1;
    for (const KindRow &row : kindRows) {
        if (std::strcmp(row.key, key) == 0)
            return row.kind;
    }
    return -1;
}

QString typeClassName(int kind)
{
    const KindRow *row = rowOf(kind);
    return row ? QString::fromLatin1(row->className) : QString();
}

QString typeName(int kind)
{
    const KindRow *row = rowOf(kind);
    return row ? kindText(row->displayName) : QString(QLatin1String(""));
}

QStringList typeNames()
{
    QStringList names;
    for (const KindRow &row : kindRows)
        names.append(kindText(row.displayName));
    return names;
}

QString shortLabel(int kind)
{
    const KindRow *row = rowOf(kind);
    return row ? kindText(row->label) : QString(QLatin1String(""));
}

int nodeTypeCode(int kind)
{
    const KindRow *row = rowOf(kind);
    return row ? row->typeCode : 0;
}

void setPixmapLookup(std::function<QPixmap(const QString &)> lookup)
{
    // Pictures already kept are not dropped, so a new lookup affects only kinds whose slot is
    // still empty.
    iconState().lookup = std::move(lookup);
}

void setStandardIconSize(std::function<int()> size)
{
    iconState().standardSize = std::move(size);
}

QPixmap namedPixmap(const QString &name)
{
    const IconState &state = iconState();
    return state.lookup ? state.lookup(name) : QPixmap();
}

QPixmap icon(int kind, int size)
{
    IconState &state = iconState();
    if (size <= 0)
        size = state.standardSize ? state.standardSize() : fallbackIconSize;
    // The installed standard size passes through the same limits: 5000 becomes 1024 and 0 becomes
    // 1.
    size = qBound(1, size, maxIconSize);
    const KindRow *row = rowOf(kind);
    // The distance from the table's start is the slot number: Table is the sixth row, so its index
    // is 5.
    const int index = row ? int(row - kindRows) : -1;
    QPixmap picture = index >= 0 ? state.cache[index] : QPixmap();
    if (picture.isNull() && row && state.lookup)
        picture = state.lookup(QString::fromLatin1(row->pixmapName));
    // Reached without a lookup, when the lookup gave a null picture, and for an unknown kind,
    // which gets a disc without text and is not kept.
    if (picture.isNull()) {
        picture = drawKindIcon(row ? kindText(row->label) : QString(), size);
    }
    // Kept before scaling, at the size it came in. A label first drawn at 16 is therefore
    // stretched from 16 x 16 pixels when 64 is requested later.
    if (index >= 0 && state.cache[index].isNull())
        state.cache[index] = picture.copy();
    return picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool outranks(int kind, int other)
{
    const KindRow *row = rowOf(kind);
    const KindRow *otherRow = rowOf(other);
    // An unknown kind counts as rank 0, below every row of the table: it outranks nothing, and
    // each known kind outranks it.
    const int rank = row ? row->rank : 0;
    return otherRow ? otherRow->rank < rank : rank > 0;
}

bool allowsBelow(int kind, int other)
{
    const KindRow *row = rowOf(kind);
    if (!row)
        return other == 0;
    // True when every bit of `other` is in the mask. For a table (65 = 64 + 1), 65 passes, but 3
    // fails because 3 & 65 is 1. An empty mask passes for any kind.
    return (other & row->allowedBelow) == other;
}

bool isLinkType(int kind)
{
    // Compares whole codes, so a mask joining both kinds (18) is not a link type.
    return kind == IdeaNodeTypes::Hyperlink || kind == IdeaNodeTypes::BibRef;
}

bool isObjectType(int kind)
{
    return isLinkType(kind) || kind == IdeaNodeTypes::Table || kind == IdeaNodeTypes::Image;
}

} // namespace Velto::Document::NodeTypes
