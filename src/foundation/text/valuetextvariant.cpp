// Text forms of values of any type (QVariant) and the names of their types.

#include "foundation/text/valuetext.h"

#include <QDataStream>
#include <QVariant>
#include <QXmlStreamWriter>

namespace Velto::UIUtil {

// Accepts the value only if its text turns back into an equal value of the same type, so nothing
// is lost by writing it plainly: the int 42 gives "42", which converts back to 42. On false, text
// is left untouched.
bool variantToPlainText(const QVariant &value, QString &text)
{
    if (!value.isValid() || !value.canConvert<QString>())
        return false;
    QVariant asText = value;
    if (!asText.convert(QMetaType::QString))
        return false;
    QVariant back(asText.toString());
    // Converting to the value's own type first makes the comparison one between like types. A
    // conversion that works but drops detail fails here and sends the value to the binary form.
    if (!back.convert(value.userType()) || back != value)
        return false;
    text = asText.toString();
    return true;
}

void writeVariantElement(
    QXmlStreamWriter *writer, const QString &element, const QString &name, const QVariant &value)
{
    writer->writeStartElement(element);
    writer->writeAttribute(QStringLiteral("name"), name);
    QString text;
    if (variantToPlainText(value, text)) {
        // The type attribute tells the two forms apart: a type name goes with a value attribute,
        // "ComplexVariant" with CDATA. Attributes must precede the CDATA, because writing content
        // closes the start tag.
        writer->writeAttribute(QStringLiteral("type"), variantTypeName(value.userType()));
        writer->writeAttribute(QStringLiteral("value"), text);
    } else {
        writer->writeAttribute(QStringLiteral("type"), QStringLiteral("ComplexVariant"));
        writer->writeCDATA(variantToString(value));
    }
    writer->writeEndElement();
}

QString variantToString(const QVariant &value)
{
    QByteArray bytes;
    {
        // The inner block ends the stream before the bytes are encoded.
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // Writes the type number, a null flag and then the data, which is the layout walkVariant
        // steps through.
        value.save(stream);
    }
    return bytesToBase36List(bytes);
}

namespace {

// The toolkit's stream readers reserve room for as many list items as the data claims before reading
// them. A damaged value could claim billions; this walk rejects counts that the remaining bytes
// cannot hold. It follows lists, maps and simple values; inside any other type it stops and leaves
// the rest to the toolkit.
enum class Walk
{
    Bad,
    Good,
    Unknown
};

// Steps over a four-byte length and that many bytes. The QString "ab" is stored as length 4 and
// two UTF-16 units.
bool skipText(QDataStream &s)
{
    quint32 len = 0;
    s >> len;
    if (s.status() != QDataStream::Ok)
        return false;
    // This length marks a null string or byte array, and no bytes follow it.
    if (len == 0xffffffffu)
        return true;
    // Checking against the remaining bytes first also keeps the narrowing to int below in range.
    if (qint64(len) > s.device()->bytesAvailable())
        return false;
    return s.skipRawData(int(len)) == int(len);
}

// Multiplies in 64 bits so that a huge count cannot wrap: 3,000,000,000 items of 5 bytes compare
// as 15,000,000,000.
bool countFits(QDataStream &s, quint32 &count, int minItemSize)
{
    s >> count;
    return s.status() == QDataStream::Ok && qint64(count) * minItemSize <= s.device()->bytesAvailable();
}

Walk walkVariant(QDataStream &s, int depth)
{
    // Bounds the recursion, since nested lists cost few bytes per level.
    if (depth > 64)
        return Walk::Bad;
    quint32 type = 0;
    qint8 isNull = 0;
    s >> type >> isNull;
    if (s.status() != QDataStream::Ok)
        return Walk::Bad;
    quint32 count = 0;
    auto fixed = [&s](int size) { return s.skipRawData(size) == size ? Walk::Good : Walk::Bad; };
    switch (type) {
    case QMetaType::QVariantList:
        // An item needs at least five bytes, four for its type and one for its null flag. With 12
        // bytes left, a count of 2 passes and 3 fails.
        if (!countFits(s, count, 5))
            return Walk::Bad;
        for (quint32 i = 0; i < count; ++i) {
            const Walk w = walkVariant(s, depth + 1);
            // Unknown ends the walk too: without that item's length, the start of the next one
            // cannot be found.
            if (w != Walk::Good)
                return w;
        }
        return Walk::Good;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        // Four bytes for the key's length plus five for the smallest value.
        if (!countFits(s, count, 9))
            return Walk::Bad;
        for (quint32 i = 0; i < count; ++i) {
            if (!skipText(s))
                return Walk::Bad;
            const Walk w = walkVariant(s, depth + 1);
            if (w != Walk::Good)
                return w;
        }
        return Walk::Good;
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        if (!countFits(s, count, 4))
            return Walk::Bad;
        for (quint32 i = 0; i < count; ++i) {
            if (!skipText(s))
                return Walk::Bad;
        }
        return Walk::Good;
    // Only the point count is checked, at two 32-bit numbers a point; the points themselves are
    // not stepped over, hence Unknown.
    case QMetaType::QPolygon:
        return countFits(s, count, 8) ? Walk::Unknown : Walk::Bad;
    case QMetaType::QPolygonF:
        return countFits(s, count, 16) ? Walk::Unknown : Walk::Bad;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return skipText(s) ? Walk::Good : Walk::Bad;
    case QMetaType::Bool:
        return fixed(1);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::QTime:
        return fixed(4);
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QSize:
    case QMetaType::QPoint:
        return fixed(8);
    case QMetaType::QSizeF:
    case QMetaType::QPointF:
    case QMetaType::QRect:
        return fixed(16);
    case QMetaType::QRectF:
        return fixed(32);
    default:
        return Walk::Unknown;
    }
}

} // namespace

QVariant stringToVariant(const QString &text)
{
    const QByteArray bytes = base36ListToBytes(text);
    {
        // The check reads from a stream of its own, so the real load below starts again at the
        // first byte.
        QDataStream check(bytes);
        if (walkVariant(check, 0) == Walk::Bad)
            return QVariant();
    }
    QDataStream stream(bytes);
    QVariant value;
    value.load(stream);
    return value;
}

namespace {

struct VariantTypeTables
{
    QMap<QString, int> nameToType;
    QMap<int, QString> typeToName;
    bool built = false;
};

VariantTypeTables &variantTypeTables()
{
    static VariantTypeTables tables;
    return tables;
}

QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

void buildVariantTypeTables()
{
    VariantTypeTables &tables = variantTypeTables();
    if (tables.built)
        return;
    tables.built = true;
    for (int id = 1; id <= 127; ++id) {
        // Gives null for numbers without a type, which are skipped.
        const char *raw = QVariant::typeToName(id);
        if (!raw || !*raw)
            continue;
        const QString name = upperFirst(QString::fromLatin1(raw));
        tables.nameToType.insert(name, id);
        tables.typeToName.insert(id, name);
        if (name.startsWith(QLatin1Char('Q'))) {
            const QString plain = upperFirst(name.mid(1));
            // A Qt type is found under both names, but the second insert into typeToName replaces
            // the first: QString can be looked up as "QString" or "String" and is written as
            // "String".
            tables.nameToType.insert(plain, id);
            tables.typeToName.insert(id, plain);
        }
    }
}

QString variantTypeName(int typeId)
{
    buildVariantTypeTables();
    return variantTypeTables().typeToName.value(typeId);
}

int variantTypeFromName(const QString &name)
{
    buildVariantTypeTables();
    // Zero stands for an unknown name; it cannot clash with an entry, as the numbers start at 1.
    return variantTypeTables().nameToType.value(name, 0);
}

} // namespace Velto::UIUtil
