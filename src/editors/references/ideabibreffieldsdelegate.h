#pragma once

#include <QItemDelegate>
#include <QPointer>

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::DocUI {

// The cell editors of reference values: a date editor for the access date, a line edit otherwise,
// both coloured like the document's text view.
class IdeaBibRefFieldsDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    IdeaBibRefFieldsDelegate(Document::IdeaNode *idea, QObject *parent);
    ~IdeaBibRefFieldsDelegate() override;

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<Document::IdeaNode> m_idea;
};

} // namespace Velto::DocUI
