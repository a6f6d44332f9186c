// Reading the root's element: the document variables it carries besides its child nodes.

#include "document/core/rootnode.h"
#include "foundation/io/xmltree.h"

#include "foundation/text/valuetext.h"

#include <QVariant>

namespace Velto::Document {

namespace {

// The value a "Variable" element holds; invalid when its type is unknown or its data is damaged.
QVariant rootVariableValue(const Util::XmlNode &element)
{
    const QString type = element.attribute(QLatin1String("type"));
    if (type == QLatin1String("ComplexVariant"))
        return UIUtil::stringToVariant(element.cdataText());
    // Only the types the writer names: a file cannot make the reader build any other.
    const int typeId = UIUtil::variantTypeFromName(type);
    if (typeId == QMetaType::UnknownType)
        return QVariant();
    QVariant value(element.attribute(QLatin1String("value")));
    return value.convert(typeId) ? value : QVariant();
}

} // namespace

void RootNode::readXml(
    const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC)
{
    Node::readXml(element, idPairs, optionA, optionB, optionC);
    for (Util::XmlNode child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (!child.tagIs("variable"))
            continue;
        const QString name = child.attribute(QStringLiteral("name"));
        const QVariant value = rootVariableValue(child);
        if (name.isEmpty() || !value.isValid()) {
            qWarning("Skipped the document variable \"%s\": its value cannot be read", qPrintable(name));
            continue;
        }
        setVariable_p(name, name, value);
    }
}

} // namespace Velto::Document
