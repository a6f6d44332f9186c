/*
 * Reads and writes an image tag's attributes as numbers over the text that XMLTag keeps, and
 * converts note texts to image names and back. The getters parse the stored text at each call, so
 * the attributes are the one state. noteImageName() builds the name that noteTextOfImageName()
 * takes apart, so prefix, suffix and escaping must change in both together.
 */
#include "richtext/imgtag.h"

#include <QDir>
#include <QFileInfo>

namespace Velto::UIUtil {

namespace {

// The place in this list plus one is the number align() returns and setAlign() takes; reordering
// the words changes what the numbers mean.
const char *const alignWords[] = { "left", "right", "top", "bottom", "middle" };

} // namespace

ImgTag::ImgTag()
{
    name = QStringLiteral("img");
}

ImgTag::ImgTag(const XMLTag &tag)
    : XMLTag(tag)
{ }

ImgTag::ImgTag(const QString &tagText)
    : XMLTag(tagText)
{ }

int ImgTag::width() const
{
    return attribute(QStringLiteral("width")).toInt();
}

int ImgTag::height() const
{
    return attribute(QStringLiteral("height")).toInt();
}

int ImgTag::border() const
{
    return attribute(QStringLiteral("border")).toInt();
}

void ImgTag::setWidth(int width)
{
    setAttribute(QStringLiteral("width"), QString::number(width));
}

void ImgTag::setHeight(int height)
{
    setAttribute(QStringLiteral("height"), QString::number(height));
}

void ImgTag::setBorder(int border)
{
    setAttribute(QStringLiteral("border"), QString::number(border));
}

int ImgTag::align() const
{
    const QString value = attribute(QStringLiteral("align"));
    for (int i = 0; i < 5; ++i) {
        if (value == QLatin1String(alignWords[i]))
            return i + 1;
    }
    return 0;
}

void ImgTag::setAlign(int align)
{
    setAttribute(QStringLiteral("align"),
        align >= 1 && align <= 5 ? QString::fromLatin1(alignWords[align - 1]) : QString(""));
}

QString ImgTag::toString() const
{
    return toString(QString());
}

QString ImgTag::toString(const QString &folder) const
{
    if (folder.isEmpty())
        return XMLTag::toString();
    QMap<QString, QString> copy = attributes;
    QString source = src();
    // "/a/b/pic.png" lies in "/a/b"; with that cut out "/pic.png" is left, and the separator goes
    // next. A relative "img/pic.png" does not contain its absolute folder and stays whole.
    const QString ownFolder = QFileInfo(source).absolutePath();
    if (!ownFolder.isEmpty())
        source.remove(ownFolder, Qt::CaseSensitive);
    if (source.startsWith(QDir::separator()))
        source.remove(0, 1);
    copy.insert(QStringLiteral("src"), source);
    return write(copy);
}

QString noteTextOfImageName(const QString &imageName)
{
    static const QLatin1String prefix("Note.");
    static const QLatin1String suffix(".png");
    // The length test keeps prefix and suffix from sharing a dot: "Note.png" starts and ends right
    // but has 8 characters, not 9.
    if (imageName.size() < prefix.size() + suffix.size() || !imageName.startsWith(prefix)
        || !imageName.endsWith(suffix))
        return QString();
    return unescapeHtml(imageName.mid(prefix.size(), imageName.size() - prefix.size() - suffix.size()));
}

QString noteTextOfImageTag(const ImgTag &tag)
{
    return noteTextOfImageName(tag.src());
}

QString noteImageName(const QString &noteText)
{
    return QStringLiteral("Note.%1.png").arg(noteText.toHtmlEscaped());
}

} // namespace Velto::UIUtil
