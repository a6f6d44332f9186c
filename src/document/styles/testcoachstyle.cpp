/*
 * Adds one value, the total time in seconds, to the attributes that the base style reads and
 * writes. It can arrive from the XML element or from the setter, and both ways raise negatives to
 * 0 and emit the signal only on a change.
 */
#include "document/styles/testcoachstyle.h"

#include "foundation/text/valuetext.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Velto::Document {

TestCoachStyle::TestCoachStyle(QObject *parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
{ }

TestCoachStyle::~TestCoachStyle() = default;

QString TestCoachStyle::elementName() const
{
    return QStringLiteral("TestCoachStyle");
}

Util::VersionId TestCoachStyle::version() const
{
    return Util::VersionId(1, 0, 0);
}

void TestCoachStyle::writeAttributes(QXmlStreamWriter *writer)
{
    StyleBase::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("totaltime"), UIUtil::intToString(m_totalTime));
}

bool TestCoachStyle::readAttributes(const QDomNode &node)
{
    return readStyleElement(node, [this](const QDomElement &element) {
        const int seconds = qMax(0, UIUtil::stringToInt(element.attribute(QStringLiteral("totaltime"))));
        if (changeValue(m_totalTime, seconds))
            emit testCoachTotalTimeChanged(seconds);
    });
}

void TestCoachStyle::setTotalTime(int seconds)
{
    // Raised to 0 before the comparison, so -5 on a total of 0 changes nothing and emits nothing.
    seconds = qMax(0, seconds);
    if (changeValue(m_totalTime, seconds))
        emit testCoachTotalTimeChanged(seconds);
}

} // namespace Velto::Document
