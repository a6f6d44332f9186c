#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace Velto::TableLib {
class Table;
}

namespace Velto::TableEditUI {

// Paints a cell of the table editor's grid inside its frame lines: thin and thick lines in the
// palette's text colour, edges without a line and empty positions in the window colour.
class TableCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TableCellDelegate(TableLib::Table *table, QObject *parent);

    TableLib::Table *table() const;
    void setTable(TableLib::Table *table);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The space kept free inside a cell for its frame lines: 1 on each side, 3 beside a thick line.
    static QMargins insets(int frameStyle);

private:
    QPointer<TableLib::Table> m_table;
};

} // namespace Velto::TableEditUI
