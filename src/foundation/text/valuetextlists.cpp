// Text forms of vectors, lists and maps: one value per ";"-separated part.

#include "foundation/text/valuetext.h"
#include "foundation/text/valuetext_p.h"
#include "foundation/text/uuidtext.h"

#include "foundation/geometry/vec2dlist.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/colornames.h"

#include <algorithm>

namespace Velto::UIUtil {

using namespace ValueTextDetail;

namespace {

// Parts of a map entry for colour, font and uuid maps: key and value, or false when unusable.
bool splitMapEntry(const QString &part, QString &key, QString &value)
{
    // Empty pieces are skipped, so "a::b" still gives key "a" and value "b". Only the first two
    // pieces are used: "a:b:c" also gives "a" and "b".
    const QStringList pieces = part.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // An entry with an empty key or value, such as "a:" or ":b", leaves a single piece and is
    // refused here, before the caller's strings are touched.
    if (pieces.size() < 2)
        return false;
    key = pieces.at(0);
    value = pieces.at(1);
    return true;
}

// Two readers are taken because a text without ";" is one bare value and goes whole to
// `defaultValue`, while the value of each "key:value" entry goes to `entryValue`. When a key
// repeats, the last entry wins, since insert replaces.
template <typename T, typename F> QMap<QString, T> readMap(const QString &text, F defaultValue, F entryValue)
{
    QMap<QString, T> result;
    // An empty text takes this branch too, so the result then holds one "default" entry rather
    // than none.
    if (!text.contains(semicolon)) {
        result.insert(QStringLiteral("default"), defaultValue(text));
        return result;
    }
    const QStringList parts = text.split(semicolon, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QString key, value;
        if (splitMapEntry(part, key, value))
            result.insert(key, entryValue(value));
    }
    return result;
}

} // namespace

QString boolVectorToString(const QVector<bool> &value)
{
    return joinItems(value, semicolon, boolToString);
}

QVector<bool> stringToBoolVector(const QString &text)
{
    // Empty parts are kept so that each value holds its position: "x;;y" gives three values. An
    // empty text gives one value, as the split returns a single empty part.
    return splitItems<QVector<bool>>(text, Qt::KeepEmptyParts, stringToBool);
}

QString intVectorToString(const QVector<int> &value)
{
    return joinItems(value, semicolon, [](int v) { return QString::number(v, 10); });
}

QVector<int> stringToIntVector(const QString &text)
{
    QVector<int> result;
    // Empty parts are dropped here, so "1;;2" gives two numbers; a part that is not a number is
    // kept as 0.
    const QStringList parts = text.split(semicolon, Qt::SkipEmptyParts);
    for (const QString &part : parts)
        result.append(part.toInt());
    return result;
}

QString imageAlignmentVectorToString(const QVector<int> &value)
{
    return joinItems(value, semicolon, [](int v) { return Velto::Global::Enums::imageAlignmentToKey(v); });
}

QVector<int> stringToImageAlignmentVector(const QString &text)
{
    return splitItems<QVector<int>>(text, Qt::KeepEmptyParts, Velto::Global::Enums::imageAlignmentFromKey);
}

QString joinStringList(const QStringList &items, const QString &separator)
{
    QStringList cleaned;
    cleaned.reserve(items.size());
    // Each item is taken by value because remove() edits it in place. Taking the separator out
    // keeps an item from being read back as two: "a;b" and "c" joined with ";" become "ab;c".
    for (QString item : items)
        cleaned.append(separator.isEmpty() ? item : item.remove(separator));
    return cleaned.join(separator);
}

QStringList splitToStringList(const QString &text, const QString &separator)
{
    return text.split(separator);
}

QString joinStringVector(const QVector<QString> &items, const QString &separator)
{
    return joinStringList(QStringList(items.toList()), separator);
}

QVector<QString> splitToStringVector(const QString &text, const QString &separator)
{
    return text.split(separator).toVector();
}

QString colorVectorToString(const QVector<QColor> &value)
{
    return joinItems(value, semicolon, colorToString);
}

QVector<QColor> stringToColorVector(const QString &text)
{
    QVector<QColor> result;
    const QStringList parts = text.split(semicolon, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QColor color = textToColor(part);
        // Parts that give no valid colour are left out, so the result can be shorter than the
        // text's list and later colours move up.
        if (color.isValid())
            result.append(color);
    }
    return result;
}

QString fontVectorToString(const QVector<QFont> &value)
{
    QString out;
    // Every font is followed by ";", the last one included; the reader skips the empty part this
    // leaves at the end.
    for (const QFont &font : value)
        out += fontToString(font) + semicolon;
    return out;
}

QVector<QFont> stringToFontVector(const QString &text)
{
    return splitItems<QVector<QFont>>(text, Qt::SkipEmptyParts, stringToFont);
}

QString rectFListToString(const QList<QRectF> &value)
{
    return joinItems(value, semicolon, rectFToString);
}

QList<QRectF> stringToRectFList(const QString &text)
{
    return splitItems<QList<QRectF>>(text, Qt::KeepEmptyParts, stringToRectF);
}

QString vector3DVectorToString(const QVector<QVector3D> &value)
{
    return joinItems(value, semicolon, vector3DToString);
}

QVector<QVector3D> stringToVector3DVector(const QString &text)
{
    return splitItems<QVector<QVector3D>>(text, Qt::KeepEmptyParts, stringToVector3D);
}

QString uuidListToString(const QList<QUuid> &value)
{
    QString text;
    for (const QUuid &uuid : value) {
        if (uuid.isNull())
            continue;
        // Testing the text rather than the index avoids a leading comma when the first ids are
        // null and were skipped.
        if (!text.isEmpty())
            text += comma;
        appendUuid(text, uuid);
    }
    return text;
}

QList<QUuid> stringToUuidList(QStringView text)
{
    QList<QUuid> result;
    if (text.isEmpty())
        return result;
    // Every drawable of a document stores its neighbours so: the ids are read in place, with no
    // string made per id.
    const QStringView all(text);
    // One more than the number of commas is the most ids the text can hold; empty parts only make
    // the list shorter.
    result.reserve(int(std::count(all.begin(), all.end(), comma)) + 1);
    // For "a,b" the parts start at 0 and 2; the last finds no comma, ends at 3 and moves `start`
    // to 4, past the size, which ends the loop.
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = all.indexOf(comma, start);
        if (end < 0)
            end = all.size();
        // Empty parts, as in "a,,b" or after a trailing comma, add no id.
        if (end > start)
            result.append(readUuid(all.mid(start, end - start)));
        start = end + 1;
    }
    return result;
}

QString uuidVectorToString(const QVector<QUuid> &value)
{
    return joinItems(value, semicolon, uuidToBracedString);
}

QVector<QUuid> stringToUuidVector(const QString &text)
{
    // A part that is not a uuid becomes a null one and stays in the vector.
    return splitItems<QVector<QUuid>>(
        text, Qt::SkipEmptyParts, [](const QString &part) { return QUuid(part); });
}

QString uuidListVectorToString(const QVector<QList<QUuid>> &value)
{
    // The two levels use different separators, comma within a list and ";" between lists, so the
    // text can be split again without brackets.
    return joinItems(value, semicolon, uuidListToString);
}

QVector<QList<QUuid>> stringToUuidListVector(const QString &text)
{
    // Empty parts stand for empty lists and must be kept: "a;;b" is three lists, the middle one
    // empty.
    return splitItems<QVector<QList<QUuid>>>(text, Qt::KeepEmptyParts, stringToUuidList);
}

QString pointListToString(const Vec2DList &value)
{
    return value.toString();
}

// ---- maps

QString stringMapToString(const QMap<QString, QString> &value)
{
    // Every entry ends with ";" so that a map of one entry keeps its key: a text without ";" reads
    // as the single value "default".
    QString out;
    for (auto it = value.constBegin(); it != value.constEnd(); ++it)
        out += it.key() + QLatin1Char(':') + it.value() + semicolon;
    return out;
}

QMap<QString, QString> stringToStringMap(const QString &text)
{
    QMap<QString, QString> result;
    if (!text.contains(semicolon)) {
        result.insert(QStringLiteral("default"), text);
        return result;
    }
    const QStringList parts = text.split(semicolon, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Only the first colon divides, so a value may contain more of them: "a:b:c" gives key "a"
        // and value "b:c". An empty key or value is accepted, and an entry without a colon is
        // dropped.
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            result.insert(part.left(colon), part.mid(colon + 1));
    }
    return result;
}

QMap<QString, QColor> stringToColorMap(const QString &text)
{
    using Reader = QColor (*)(const QString &);
    // Naming the pointer type gives both readers the one type readMap expects. A lone text that is
    // no colour still yields an opaque black "default", because stringToColor starts its channels
    // at 0 with alpha 255.
    return readMap<QColor, Reader>(text, stringToColor, textToColor);
}

QMap<QString, QFont> stringToFontMap(const QString &text)
{
    using Reader = QFont (*)(const QString &);
    return readMap<QFont, Reader>(text, stringToFont, stringToFont);
}

QMap<QString, QUuid> stringToUuidMap(const QString &text)
{
    using Reader = QUuid (*)(const QString &);
    return readMap<QUuid, Reader>(text, stringToUuid, stringToUuid);
}

} // namespace Velto::UIUtil
