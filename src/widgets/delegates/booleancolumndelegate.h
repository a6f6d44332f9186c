#pragma once

#include <QList>
#include <QStyledItemDelegate>

namespace Velto::UIUtil {

// Shows the boolean display value of chosen columns as an indicator centred in the cell and toggles
// it with a left click on the indicator or with Space or Select. Other columns keep the default
// behaviour. The derived classes choose the indicator's look; the toggling is the same for both.
class BooleanColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

    QList<int> columns() const { return m_columns; }

public slots:
    void addColumn(int column);
    void setColumns(const QList<int> &columns);

protected:
    enum class Indicator
    {
        Radio,
        CheckBox
    };
    BooleanColumnDelegate(Indicator indicator, QObject *parent);

    // Where the indicator of a cell is drawn and clicked.
    QRect indicatorRect(const QRect &cell) const;

private:
    Indicator m_indicator;
    QList<int> m_columns;
};

} // namespace Velto::UIUtil
