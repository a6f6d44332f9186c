#pragma once

// Table-wide defaults and border settings. The table overrides each setter with an undoable one.

#include "foundation/kernel/enums.h"

#include <QColor>
#include <QFont>

class QDomNode;
class QXmlStreamWriter;

namespace Velto::TableLib {

class TableProperties
{
public:
    TableProperties();
    virtual ~TableProperties();

    QFont defaultFont() const { return m_defaultFont; }
    QColor defaultColor() const { return m_defaultColor; }
    QColor defaultBackgroundColor() const { return m_defaultBackgroundColor; }
    Global::Enums::Alignment defaultAlignment() const { return m_defaultAlignment; }
    int borderLineWidth() const { return m_borderLineWidth; }
    int cellPadding() const { return m_cellPadding; }
    QColor borderColor() const { return m_borderColor; }

    virtual void setDefaultFont(const QFont &font);
    virtual void setDefaultColor(const QColor &color);
    virtual void setDefaultBackgroundColor(const QColor &color);
    virtual void setDefaultAlignment(Velto::Global::Enums::Alignment alignment);
    virtual void setBorderLineWidth(int width);
    virtual void setCellPadding(int padding);
    virtual void setBorderColor(const QColor &color);

    // The seven property attributes at the writer's current element, and back from the node's
    // attributes through the setters (undoable on a table); absent attributes change nothing.
    void writeXml(QXmlStreamWriter *writer) const;
    void readXml(const QDomNode &node);

private:
    QFont m_defaultFont;
    QColor m_defaultColor = Qt::black;
    QColor m_defaultBackgroundColor = Qt::white;
    Global::Enums::Alignment m_defaultAlignment
        = Global::Enums::Alignment(Global::Enums::AlignLeft | Global::Enums::AlignVCenter);
    int m_borderLineWidth = 1;
    int m_cellPadding = 4;
    QColor m_borderColor = Qt::lightGray;
};

} // namespace Velto::TableLib

Q_DECLARE_METATYPE(Velto::Global::Enums::Alignment)
