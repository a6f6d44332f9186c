#pragma once

// The default look of one kind of idea in an idea-map style: what a new idea of that kind gets.

#include <QColor>
#include <QFont>
#include <QString>
#include <QUuid>

class QDomElement;
class QXmlStreamWriter;

namespace Velto::Document {

class IdeaStyle
{
public:
    // Kind -1; fill colour and shape name from the program-wide defaults, black text, solid fill,
    // title on top, the application's font, no shape identity, no kind label.
    IdeaStyle();
    IdeaStyle(const IdeaStyle &other) = default;
    IdeaStyle &operator=(const IdeaStyle &other) = default;
    virtual ~IdeaStyle();

    bool operator==(const IdeaStyle &other) const;
    bool operator!=(const IdeaStyle &other) const { return !(*this == other); }

    // One "IdeaStyle" element without children.
    void writeXml(QXmlStreamWriter *writer) const;
    // Reads an "IdeaStyle" element over the values held: a kind or title location that names
    // nothing leaves the held value; other missing attributes read as the empty text.
    void readAttributes(const QDomElement &element);

    int nodeType;
    QColor fillColor;
    QColor textColor;
    int fillStyle;
    int titleLocation;
    QFont font;
    QString shapeName;
    QUuid shapeUuid;
    bool showTypeLabel;
};

} // namespace Velto::Document
