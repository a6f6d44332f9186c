/*
 * Holds the table-wide defaults and border settings as plain values; the setters here assign
 * without comparing, notifying or recording anything for undo, so such behaviour has to come from
 * an override.
 */
#include "tables/model/tableproperties.h"

#include <QGuiApplication>

namespace Velto::TableLib {

// The font is copied from the application at construction, so a later change of the application
// font does not reach it.
TableProperties::TableProperties()
    : m_defaultFont(QGuiApplication::font())
{ }

TableProperties::~TableProperties() = default;

void TableProperties::setDefaultFont(const QFont &font)
{
    m_defaultFont = font;
}

void TableProperties::setDefaultColor(const QColor &color)
{
    m_defaultColor = color;
}

void TableProperties::setDefaultBackgroundColor(const QColor &color)
{
    m_defaultBackgroundColor = color;
}

void TableProperties::setDefaultAlignment(Global::Enums::Alignment alignment)
{
    m_defaultAlignment = alignment;
}

void TableProperties::setBorderLineWidth(int width)
{
    m_borderLineWidth = width;
}

void TableProperties::setCellPadding(int padding)
{
    m_cellPadding = padding;
}

void TableProperties::setBorderColor(const QColor &color)
{
    m_borderColor = color;
}

} // namespace Velto::TableLib
