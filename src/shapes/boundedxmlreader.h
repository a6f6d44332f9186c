#pragma once

#include <QString>
#include <QXmlStreamReader>

namespace Velto::ShapeLib {

// Reads outside XML (shape files, drawings) under limits of nesting depth and element count. The first
// breach or XML error ends the reading, and problem() says why with the line and column.
class BoundedXmlReader
{
public:
    BoundedXmlReader(QXmlStreamReader &reader, int maxDepth, int maxElements);

    // Reads the next token; false at the end and at the first error or breach.
    bool readNext();
    QXmlStreamReader &reader() { return m_reader; }
    int depth() const { return m_depth; }
    int elements() const { return m_elements; }
    // Empty while the reading is sound.
    QString problem() const { return m_problem; }
    // The reason followed by the current line and column.
    QString located(const QString &why) const;

private:
    QXmlStreamReader &m_reader;
    int m_maxDepth;
    int m_maxElements;
    int m_depth = 0;
    int m_elements = 0;
    QString m_problem;
};

} // namespace Velto::ShapeLib
