/*
 * Paints one grid position in two passes: the standard delegate draws the content in a reduced
 * rectangle, then the frame lines go on top along the full one. The cell's frame style drives
 * both, through insets() for the free space and through the edge bits for the pens. The table is
 * held by a guarded pointer, so after its destruction positions are painted as empty ones.
 */
#include "tables/editor/tablecelldelegate.h"

#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QPainter>

namespace Velto::TableEditUI {

namespace {

// Frame line bits of a cell, thin and thick per edge.
constexpr int leftThin = 0x2;
constexpr int leftThick = 0x4;
constexpr int rightThin = 0x8;
constexpr int rightThick = 0x10;
constexpr int topThin = 0x20;
constexpr int topThick = 0x40;
constexpr int bottomThin = 0x80;
constexpr int bottomThick = 0x100;

QPen framePen(const QColor &color, int width, Qt::PenCapStyle cap)
{
    return QPen(QBrush(color), width, Qt::SolidLine, cap, Qt::BevelJoin);
}

} // namespace

TableCellDelegate::TableCellDelegate(TableLib::Table *table, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_table(table)
{ }

TableLib::Table *TableCellDelegate::table() const
{
    return m_table.data();
}

void TableCellDelegate::setTable(TableLib::Table *table)
{
    // The delegate does not own the table, and no repaint is requested here.
    m_table = table;
}

QMargins TableCellDelegate::insets(int frameStyle)
{
    // Style 0x24, thick left and thin top, gives 3 on the left and 1 elsewhere, so a 100 by 20
    // cell keeps 96 by 18 for its content.
    return QMargins((frameStyle & leftThick) ? 3 : 1, (frameStyle & topThick) ? 3 : 1,
        (frameStyle & rightThick) ? 3 : 1, (frameStyle & bottomThick) ? 3 : 1);
}

void TableCellDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Both a lost table and a position without a cell end up as null with style 0.
    const TableLib::TableCell *cell = m_table ? m_table->cellAt(index.row(), index.column()) : nullptr;
    const int style = cell ? cell->frameStyle() : 0;
    QStyleOptionViewItem inner(option);
    inner.rect = option.rect.marginsRemoved(insets(style));
    QStyledItemDelegate::paint(painter, inner, index);

    const QColor text = option.palette.color(QPalette::WindowText);
    const QColor window = option.palette.color(QPalette::Window);
    // The grid line uses the window colour, so an edge without a frame bit is still drawn over.
    const QPen gridPen = framePen(window, 1, Qt::SquareCap);
    painter->save();
    if (!cell) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(gridPen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect);
        painter->restore();
        return;
    }
    const QPen thinPen = framePen(text, 1, Qt::RoundCap);
    const QPen thickPen = framePen(text, 3, Qt::RoundCap);
    // Returns a reference to one of the three local pens, so it must not outlive this call. The
    // thick bit is tested first and wins if both bits of an edge are set.
    const auto edgePen = [&](int thin, int thick) -> const QPen & {
        if (style & thick)
            return thickPen;
        return (style & thin) ? thinPen : gridPen;
    };
    const QRect r = option.rect;
    // At the corners a later line covers an earlier one, so the top line ends up above both sides.
    painter->setPen(edgePen(leftThin, leftThick));
    painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->setPen(edgePen(bottomThin, bottomThick));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setPen(edgePen(rightThin, rightThick));
    painter->drawLine(r.bottomRight(), r.topRight());
    painter->setPen(edgePen(topThin, topThick));
    painter->drawLine(r.topLeft(), r.topRight());
    painter->restore();
}

} // namespace Velto::TableEditUI
