#pragma once

#include <QIcon>
#include <QItemDelegate>
#include <QVariant>
#include <QVector>

namespace Velto::UIUtil {

// Edits a value column with a combo box of fixed choices and shows each cell as the text and icon of
// the choice whose data is the cell's value. A choice added without data stands for its position.
class ComboBoxDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit ComboBoxDelegate(QObject *parent);
    ~ComboBoxDelegate() override;

    void addItem(const QIcon &icon, const QString &text, const QVariant &data);
    void addItem(const QString &text, const QVariant &data);
    // Removes every choice.
    void clear() { m_choices.clear(); }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Choice
    {
        QString text;
        QIcon icon;
        QVariant data;
    };
    // The first choice whose data is the value; -1 when none.
    int choiceOf(const QVariant &value) const;

    QVector<Choice> m_choices;
};

} // namespace Velto::UIUtil
