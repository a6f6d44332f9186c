#pragma once

#include <QObject>
#include <QPointer>
#include <QTreeWidgetItem>

class QTreeWidget;

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::DocLib {

// One section of the properties dialog's word-count outline: an idea of layer 0 with the words of
// its subtree, and for a tree's central idea and its main branches the required word count. The
// counts are read from the idea on every display; the item falls back to plain tree data once the
// idea is gone.
class IdeaWordCountTreeWidgetItem : public QObject, public QTreeWidgetItem
{
    Q_OBJECT

public:
    enum Column
    {
        SectionColumn = 0,
        WordCountColumn = 1,
        RequiredWordCountColumn = 2,
        RequiredShareColumn = 3,
    };

    // Not placed in the tree yet; the caller adds it.
    IdeaWordCountTreeWidgetItem(QTreeWidget *tree, Document::IdeaNode *idea);
    ~IdeaWordCountTreeWidgetItem() override;

    QVariant data(int column, int role) const override;
    // Only the central idea's required word count takes an edit (undoable).
    void setData(int column, int role, const QVariant &value) override;

    // Reads the tree's required word count again, here and in every item below.
    void updateRequiredWordCount();

    Document::IdeaNode *idea() const;

private:
    QPointer<Document::IdeaNode> m_idea;
    int m_treeWordCount = 0;
    int m_treeRequiredWordCount = 0;
};

} // namespace Velto::DocLib
