/*
 * Finds a style's element in a DOM tree, reads it and writes it back, with name and description
 * held here and the rest left to the virtual methods. A text goes through the depth check, the
 * tree parser and readXml, which searches the tree and hands the element to readAttributes.
 * Subclasses can build that override on readStyleElement. Name and description arrive through
 * setters that compare first, so reading or copying equal ones emits no signal.
 */
#include "document/styles/stylebase.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Velto::Document {

StyleBase::StyleBase(QObject *parent, const QString &name, const QString &description)
    : QObject(parent)
    , m_storedVersion(0, 0, 0)
    , m_name(name)
    , m_description(description)
{ }

StyleBase::~StyleBase() = default;

void StyleBase::setName(const QString &n)
{
    if (changeValue(m_name, n))
        emit nameChanged(n);
}

void StyleBase::setDescription(const QString &d)
{
    if (changeValue(m_description, d))
        emit descriptionChanged(d);
}

void StyleBase::assignBase(const StyleBase *other)
{
    if (!other)
        return;
    setName(other->name());
    setDescription(other->description());
}

namespace {

// Streams through the text without building a tree. With a limit of 256, the 256th open element
// passes and the 257th ends the check. Malformed text also stops the loop and gives true;
// setContent in readFromXmlText then rejects it.
bool nestedWithin(const QString &xml, int maxDepth)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > maxDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return true;
}

} // namespace

void StyleBase::readFromXmlText(const QString &xml)
{
    if (!nestedWithin(xml, maxStyleTextDepth))
        return;
    QDomDocument document;
    if (document.setContent(xml, false))
        readXml(document);
}

void StyleBase::readXml(const QDomNode &node)
{
    // A document node is no element, so its tag name is empty and the search goes on below it.
    if (node.toElement().tagName() == elementName()) {
        readAttributes(node);
        return;
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        readXml(child);
}

void StyleBase::writeXml(QXmlStreamWriter *writer)
{
    writer->setAutoFormatting(true);
    writer->writeStartElement(elementName());
    // Attributes go before children, since the stream writer accepts them only while the start tag
    // is open.
    writeAttributes(writer);
    writeChildren(writer);
    writer->writeEndElement();
}

void StyleBase::writeAttributes(QXmlStreamWriter *writer)
{
    writer->writeAttribute(QStringLiteral("version"), version().toString());
    writer->writeAttribute(QStringLiteral("name"), m_name);
    writer->writeAttribute(QStringLiteral("description"), m_description);
}

void StyleBase::writeChildren(QXmlStreamWriter *)
{ }

bool StyleBase::readAttributes(const QDomNode &node)
{
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        // Only attributes that are present are applied, so a missing name keeps the one held.
        if (attribute.nodeName() == QLatin1String("name"))
            setName(attribute.nodeValue());
        else if (attribute.nodeName() == QLatin1String("description"))
            setDescription(attribute.nodeValue());
    }
    return true;
}

bool StyleBase::readStyleElement(
    const QDomNode &node, const std::function<void(const QDomElement &)> &readOwn)
{
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (element.tagName() == elementName()) {
        // The qualified call skips virtual dispatch; a plain one would enter the override again
        // and recurse without end.
        if (!StyleBase::readAttributes(node))
            return false;
        readOwn(element);
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!readAttributes(child))
            return false;
    }
    return true;
}

Util::VersionId StyleBase::versionOfElement(const QDomNode &node, const QString &tag)
{
    const Util::VersionId none(0, 0, 0);
    const QDomElement element = node.toElement();
    if (!element.isNull() && element.tagName() == tag) {
        const Util::VersionId read(element.attribute(QStringLiteral("version")));
        return Util::VersionId(read.major(), read.minor(), read.patchLevel());
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const Util::VersionId found = versionOfElement(child, tag);
        // An element with the tag but version 0.0.0 counts as not found, so the search goes on
        // with its later siblings.
        if (found != none)
            return found;
    }
    return none;
}

bool StyleBase::matches(const QDomNode &node)
{
    if (node.toElement().tagName() == elementName())
        return true;
    const Util::VersionId found = versionOfElement(node, elementName());
    if (found == Util::VersionId(0, 0, 0))
        return false;
    return found.major() <= m_storedVersion.major();
}

} // namespace Velto::Document
