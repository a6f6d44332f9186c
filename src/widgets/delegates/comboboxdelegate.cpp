/*
 * Maps cell values to choices and back through one list, m_choices, which painting and editing
 * both read. Painting looks up the cell's edit value by its data. Editing fills a combo box from
 * the same list, selects the entry that matches the value and writes the picked entry's data back
 * to the model.
 */
#include "widgets/delegates/comboboxdelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>

namespace Velto::UIUtil {

ComboBoxDelegate::ComboBoxDelegate(QObject *parent)
    : QItemDelegate(parent)
{ }

ComboBoxDelegate::~ComboBoxDelegate() = default;

// Positions count from 0 over all choices present: one added third without data stores 2.
void ComboBoxDelegate::addItem(const QIcon &icon, const QString &text, const QVariant &data)
{
    // Stored with its effective data, so that the editor and the painting agree.
    m_choices.append({ text, icon, data.isValid() ? data : QVariant(m_choices.size()) });
}

void ComboBoxDelegate::addItem(const QString &text, const QVariant &data)
{
    addItem(QIcon(), text, data);
}

int ComboBoxDelegate::choiceOf(const QVariant &value) const
{
    for (int i = 0; i < m_choices.size(); ++i) {
        if (m_choices.at(i).data == value)
            return i;
    }
    return -1;
}

QWidget *ComboBoxDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The editor gets its own copy of the choices, so a later addItem() or clear() does not reach
    // an open one.
    auto *combo = new QComboBox(parent);
    for (const Choice &choice : m_choices)
        combo->addItem(choice.icon, choice.text, choice.data);
    return combo;
}

void ComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // For a value without a choice findData() gives -1, which leaves no entry selected;
    // setModelData() then writes nothing.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole)));
}

void ComboBoxDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    // Without a chosen entry there is nothing to write; the cell keeps its value.
    if (!combo || !model || combo->currentIndex() < 0)
        return;
    model->setData(index, combo->currentData(Qt::UserRole), Qt::EditRole);
}

void ComboBoxDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    if (editor)
        editor->setGeometry(option.rect);
}

void ComboBoxDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A value without a choice paints nothing at all, not even a selection background.
    const int choice = choiceOf(index.data(Qt::EditRole));
    if (choice < 0)
        return;
    QStyleOptionViewItem item = option;
    item.text = m_choices.at(choice).text;
    item.icon = m_choices.at(choice).icon;
    // The style lays out the icon only when this feature is set.
    item.features |= QStyleOptionViewItem::HasDecoration;
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &item, painter);
}

} // namespace Velto::UIUtil
