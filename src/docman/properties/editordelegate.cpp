/*
 * Lets a tree's cells be edited with spin boxes that write straight to an idea. createEditor()
 * finds the idea through the tree's current item, using the index only for its column, and
 * connects the box to that idea. setEditorData() refills the box from the idea, and setModelData()
 * hands the final value to the model for the cell.
 */
#include "docman/properties/editordelegate.h"

#include "docman/properties/ideawordcounttreewidgetitem.h"
#include "document/ideas/ideanode.h"

#include <QSpinBox>
#include <QTreeWidget>

namespace Velto::DocLib {

namespace {

constexpr int delegateLargestWordCount = 1000000;
constexpr int delegateLargestShare = 100;

Document::IdeaNode *delegateEditedIdea(QTreeWidget *tree)
{
    auto *item = tree ? dynamic_cast<IdeaWordCountTreeWidgetItem *>(tree->currentItem()) : nullptr;
    return item ? item->idea() : nullptr;
}

} // namespace

EditorDelegate::EditorDelegate(QTreeWidget *tree)
    : QItemDelegate(tree)
    , m_treeWidget(tree)
{ }

EditorDelegate::~EditorDelegate() = default;

QWidget *EditorDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Document::IdeaNode *idea = delegateEditedIdea(m_treeWidget);
    if (!idea)
        return nullptr;
    int largest = 0;
    // Both kinds of target live in requiredWordCount(0); the idea's place in the tree decides
    // whether it is a count or a percentage. Any other cell gets no editor.
    if (idea->isCentralIdea(0) && index.column() == IdeaWordCountTreeWidgetItem::RequiredWordCountColumn)
        largest = delegateLargestWordCount;
    else if (!idea->isCentralIdea(0) && idea->noOfLayers() >= 1 && idea->level(0) == 2
        && index.column() == IdeaWordCountTreeWidgetItem::RequiredShareColumn)
        largest = delegateLargestShare;
    else
        return nullptr;

    auto *spinBox = new QSpinBox(parent);
    // Range and value are set before the connection below, so opening an editor writes nothing: a
    // stored 150 in a share cell shows as 100 while the idea keeps 150.
    spinBox->setRange(0, largest);
    spinBox->setValue(idea->requiredWordCount(0));
    spinBox->setGeometry(option.rect);
    // The idea may be deleted while the editor is open; the guarded pointer then turns later
    // changes into no-ops.
    QPointer<Document::IdeaNode> target(idea);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), spinBox, [target](int value) {
        if (target)
            target->setRequiredWordCount(0, value);
    });
    return spinBox;
}

void EditorDelegate::setEditorData(QWidget *editor, const QModelIndex &) const
{
    auto *spinBox = qobject_cast<QSpinBox *>(editor);
    Document::IdeaNode *idea = delegateEditedIdea(m_treeWidget);
    if (spinBox && idea)
        spinBox->setValue(idea->requiredWordCount(0));
}

void EditorDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *spinBox = qobject_cast<QSpinBox *>(editor);
    if (!spinBox || !model)
        return;
    // Takes in typed text that is still pending, so value() matches what is on screen; a change
    // here also reaches the idea through the connection.
    spinBox->interpretText();
    model->setData(index, spinBox->value(), Qt::EditRole);
}

} // namespace Velto::DocLib
