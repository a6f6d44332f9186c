/*
 * Steps through XML one token at a time while counting depth and elements, and stops for good once
 * a problem is recorded. Callers take the token itself from the same reader, which is held by
 * reference and must outlive this object.
 */
#include "shapes/boundedxmlreader.h"
#include "shapes/shape.h"


namespace Velto::ShapeLib {

BoundedXmlReader::BoundedXmlReader(QXmlStreamReader &reader, int maxDepth, int maxElements)
    : m_reader(reader)
    , m_maxDepth(maxDepth)
    , m_maxElements(maxElements)
{
    // Prefixes then stay part of the names, and an undeclared one is no error.
    m_reader.setNamespaceProcessing(false);
}

bool BoundedXmlReader::readNext()
{
    if (!m_problem.isEmpty() || m_reader.atEnd()) {
        if (m_problem.isEmpty() && m_reader.hasError())
            m_problem = located(m_reader.errorString());
        return false;
    }
    switch (m_reader.readNext()) {
    case QXmlStreamReader::StartElement:
        // The count goes up before the test: with a limit of 3, the fourth nested element is the
        // breach.
        if (++m_depth > m_maxDepth)
            m_problem = located(shapeText("Elements are nested more than %1 levels deep").arg(m_maxDepth));
        else if (++m_elements > m_maxElements)
            m_problem = located(shapeText("There are more than %1 elements").arg(m_maxElements));
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    case QXmlStreamReader::Invalid:
        m_problem = located(m_reader.errorString());
        break;
    default:
        break;
    }
    return m_problem.isEmpty();
}

QString BoundedXmlReader::located(const QString &why) const
{
    return shapeText("%1, line %2, column %3").arg(why).arg(m_reader.lineNumber()).arg(m_reader.columnNumber());
}

} // namespace Velto::ShapeLib
