#pragma once

#include <QItemDelegate>
#include <QPointer>

class QTreeWidget;

namespace Velto::DocLib {

// The editors of the word-count outline: the central idea's required word count (0 to 1000000) and
// its main branches' required shares in percent (0 to 100). Every value a spin box takes goes to the
// idea at once, undoable.
class EditorDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit EditorDelegate(QTreeWidget *tree);
    ~EditorDelegate() override;

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QPointer<QTreeWidget> m_treeWidget;
};

} // namespace Velto::DocLib
