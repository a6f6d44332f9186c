/*
 * Paints a check box or radio button in the chosen columns and flips the model's value on a click
 * or key press. Painting and hit testing share indicatorRect(), so the clickable area matches what
 * is drawn. Nothing is cached here: the state is read from the model at each paint and each
 * toggle.
 */
#include "widgets/delegates/booleancolumndelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace Velto::UIUtil {

BooleanColumnDelegate::BooleanColumnDelegate(Indicator indicator, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_indicator(indicator)
{ }

void BooleanColumnDelegate::addColumn(int column)
{
    m_columns.append(column);
}

void BooleanColumnDelegate::setColumns(const QList<int> &columns)
{
    m_columns = columns;
}

QRect BooleanColumnDelegate::indicatorRect(const QRect &cell) const
{
    const QStyle *style = QApplication::style();
    const bool radio = m_indicator == Indicator::Radio;
    const int width
        = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
    const int height
        = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight);
    // For a cell at x 10 with width 50 and an indicator 13 wide, integer division gives 10 + 25 -
    // 6 = 29.
    return QRect(
        cell.x() + cell.width() / 2 - width / 2, cell.y() + cell.height() / 2 - height / 2, width, height);
}

void BooleanColumnDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_columns.contains(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton button;
    // The button gets no text, so just the indicator is drawn.
    button.state = QStyle::State_Enabled
        | (index.data(Qt::DisplayRole).toBool() ? QStyle::State_On : QStyle::State_Off);
    button.rect = indicatorRect(option.rect);
    QApplication::style()->drawControl(
        m_indicator == Indicator::Radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &button, painter);
}

bool BooleanColumnDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!m_columns.contains(index.column()))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!event || !model)
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        // A click elsewhere in the cell is reported as unhandled and changes nothing.
        if (mouse->button() != Qt::LeftButton || !indicatorRect(option.rect).contains(mouse->pos()))
            return false;
        // Each release of a double click toggles; the double click itself only keeps the view from
        // opening an editor.
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    // The value is read from the display role but written through the edit role, so the model has
    // to accept a boolean there and show it. The result tells whether the model took the change.
    return model->setData(index, !index.data(Qt::DisplayRole).toBool(), Qt::EditRole);
}

} // namespace Velto::UIUtil
