#pragma once

// Text forms of values as every file format and settings store writes them. Numbers always use the
// C locale. Readers never fail: a text that does not fit gives a fixed default.

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVector3D>
#include <QVector>

class QDomNode;
class QImage;
class QMatrix;
class QVariant;
class QXmlStreamWriter;

namespace Velto::UIUtil {

class Vec2DList;

// Single values
QString boolToString(bool value);
bool stringToBool(const QString &text);
QString intToString(int value);
int stringToInt(const QString &text);
QString doubleToString(double value);
QString realToString(double value);
double stringToDouble(const QString &text);
// The same without a string made of the text.
double stringToDouble(QStringView text);
QString dateTimeToString(const QDateTime &value);
// The ISO form (QDateTime::fromString(text, Qt::ISODate)): an invalid QDateTime for any other text.
QDateTime stringToDateTime(const QString &text);
QString uuidToString(const QUuid &value);
// Appends the id as uuidToString writes it.
void appendUuid(QString &text, const QUuid &value);
QString uuidToBracedString(const QUuid &value);
QUuid stringToUuid(const QString &text);
QString fontToString(const QFont &value);
QFont stringToFont(const QString &text);
QString pointToString(const QPoint &value);
QPoint stringToPoint(const QString &text);
QString pointFToString(const QPointF &value);
QPointF stringToPointF(const QString &text);
QString sizeToString(const QSize &value);
QSize stringToSize(const QString &text);
QString sizeFToString(const QSizeF &value);
QSizeF stringToSizeF(const QString &text);
QString rectFToString(const QRectF &value);
QRectF stringToRectF(const QString &text);
QString vector3DToString(const QVector3D &value);
QVector3D stringToVector3D(const QString &text);
QString matrixToString(const QMatrix &value);
QMatrix stringToMatrix(const QString &text);
QString colorToString(const QColor &value);
QColor stringToColor(const QString &text);
QString colorPairToString(const QPair<QColor, QColor> &value);
QPair<QColor, QColor> stringToColorPair(const QString &text);

// While one lives, stringToDateTime on its thread answers a text it has read before without reading
// it again: a document names the same moments many times, and every local time read asks the
// system's time zone. Opened around one read, so that a later change of the zone is seen.
class DateTimeTextMemo
{
public:
    DateTimeTextMemo();
    ~DateTimeTextMemo();
    DateTimeTextMemo(const DateTimeTextMemo &) = delete;
    DateTimeTextMemo &operator=(const DateTimeTextMemo &) = delete;

private:
    friend QDateTime stringToDateTime(const QString &text);
    DateTimeTextMemo *m_outer;
    QHash<QString, QDateTime> m_known;
};

// Vectors and lists
QString boolVectorToString(const QVector<bool> &value);
QVector<bool> stringToBoolVector(const QString &text);
QString intVectorToString(const QVector<int> &value);
QVector<int> stringToIntVector(const QString &text);
QString imageAlignmentVectorToString(const QVector<int> &value);
QVector<int> stringToImageAlignmentVector(const QString &text);
QString joinStringList(const QStringList &items, const QString &separator);
QStringList splitToStringList(const QString &text, const QString &separator);
QString joinStringVector(const QVector<QString> &items, const QString &separator);
QVector<QString> splitToStringVector(const QString &text, const QString &separator);
QString colorVectorToString(const QVector<QColor> &value);
QVector<QColor> stringToColorVector(const QString &text);
QString fontVectorToString(const QVector<QFont> &value);
QVector<QFont> stringToFontVector(const QString &text);
QString rectFListToString(const QList<QRectF> &value);
QList<QRectF> stringToRectFList(const QString &text);
QString vector3DVectorToString(const QVector<QVector3D> &value);
QVector<QVector3D> stringToVector3DVector(const QString &text);
QString uuidListToString(const QList<QUuid> &value);
// Read where the text lies: a parent of thousands of links lists them all in one attribute.
QList<QUuid> stringToUuidList(QStringView text);
QString uuidVectorToString(const QVector<QUuid> &value);
QVector<QUuid> stringToUuidVector(const QString &text);
QString uuidListVectorToString(const QVector<QList<QUuid>> &value);
QVector<QList<QUuid>> stringToUuidListVector(const QString &text);
QString pointListToString(const Vec2DList &value);

// Maps. A text without ";" is one value for all keys: the single entry "default".
QString stringMapToString(const QMap<QString, QString> &value);
QMap<QString, QString> stringToStringMap(const QString &text);
QMap<QString, QColor> stringToColorMap(const QString &text);
QMap<QString, QFont> stringToFontMap(const QString &text);
QMap<QString, QUuid> stringToUuidMap(const QString &text);

// Bytes, images and values of any type. Compressed data (qCompress framing: a 4-byte big-endian
// length, then a zlib stream) that claims more than maxUncompressedSize bytes, or more than its
// stream could hold, is refused before anything is allocated.
constexpr int maxUncompressedSize = 256 * 1024 * 1024;
// Images read from text forms that claim more pixels than this are refused before decoding.
constexpr qint64 maxImagePixels = 64 * 1024 * 1024;

QString bytesToBase36List(const QByteArray &bytes);
QByteArray base36ListToBytes(const QString &text);
quint16 parseByteDigits(const QByteArray &text, int base);
QString byteArrayToCompressedBase64(const QByteArray &bytes);
QByteArray compressedBase64ToByteArray(const QString &text);
QByteArray compressBytes(const QByteArray &bytes, int level = -1);
QByteArray uncompressBytes(const QByteArray &bytes);
void imageToByteArray(const QImage &image, const QString &format, QByteArray &out);
QString imageToCompressedBase64(const QImage &image, const QString &format);
QString imageToCompressedBase64(const QImage *image, const QString &format);
// The bytes of an image file; null when they do not decode or claim more than maxImagePixels.
QImage bytesToImage(const QByteArray &bytes, const QString &format);
QImage base64ToImage(const QString &text, const QString &format);
QImage compressedBase64ToImage(const QString &text, const QString &format);
QImage byteListToImage(const QString &text, const QString &format);
QString variantToString(const QVariant &value);
// The plain text form of a value, when there is one that reads back to the same value; false for a
// list of several strings or a byte array, whose toolkit text loses data.
bool variantToPlainText(const QVariant &value, QString &text);
// The element with "name" and the value: "type" and "value" in its plain text form, else "type"
// "ComplexVariant" and the variant text as a CDATA section.
void writeVariantElement(
    QXmlStreamWriter *writer, const QString &element, const QString &name, const QVariant &value);
QVariant stringToVariant(const QString &text);
void buildVariantTypeTables();
QString variantTypeName(int typeId);
// QMetaType::UnknownType (0) for a name not in the table.
int variantTypeFromName(const QString &name);

// HTML and XML
QString escapeHtml(const QString &text);
QString escapeHtmlText(const QString &text);
QString htmlColorName(const QColor &color);
QString fontToEscapedString(const QFont &font);
QString decodeHtmlEntities(const QString &text);
QString cdataText(const QDomNode &node);

} // namespace Velto::UIUtil
