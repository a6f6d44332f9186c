#pragma once

#include "richtext/xmltag.h"

namespace Velto::UIUtil {

// An image tag with typed access to its source, size, border and alignment.
class ImgTag : public XMLTag
{
public:
    ImgTag();
    ImgTag(const XMLTag &tag);
    explicit ImgTag(const QString &tagText);

    QString src() const { return attribute(QStringLiteral("src")); }
    void setSrc(const QString &src) { setAttribute(QStringLiteral("src"), src); }

    // Decimal integers; 0 when missing or not a plain number ("50%", "10px").
    int width() const;
    int height() const;
    int border() const;
    void setWidth(int width);
    void setHeight(int height);
    void setBorder(int border);

    // "left" 1, "right" 2, "top" 3, "bottom" 4, "middle" 5, anything else 0 (exact comparison).
    int align() const;
    // Numbers outside 1 to 5 write an empty value.
    void setAlign(int align);

    QString toString() const override;
    // With a non-empty folder the source is written relative to its own folder (the tag is unchanged).
    QString toString(const QString &folder) const;
};

// A note in rich text is an image whose source is "Note." + the note text escaped for HTML + ".png".
// The note text of such a tag; an empty text for any other image.
QString noteTextOfImageTag(const ImgTag &tag);
QString noteTextOfImageName(const QString &imageName);
// The image name that stands for a note text.
QString noteImageName(const QString &noteText);

} // namespace Velto::UIUtil
