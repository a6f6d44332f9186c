#pragma once

// Shared by the conversion steps; not part of their interface.

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QVector>

namespace Velto::Document {
class DocumentPrintSettings;
class StyleBase;
} // namespace Velto::Document

namespace Velto::Persistence {

// The elements of that tag in document order, as a copy that renaming or moving them leaves intact.
QVector<QDomElement> conversionElements(const QDomDocument &doc, const QString &tag);

// Appends a "Variable" element with name, type and value to the node; warns when there is no node.
void appendVariable(
    QDomDocument &doc, QDomNode &node, const QString &name, const QString &type, const QString &value);

// Writes the object's element by its own writer and copies it into the document under the parent;
// nothing for a null object or parent.
void appendStyleElement(QDomDocument &doc, QDomElement &parent, Velto::Document::StyleBase *style);
void appendStyleElement(
    QDomDocument &doc, QDomElement &parent, Velto::Document::DocumentPrintSettings *settings);

} // namespace Velto::Persistence
