#pragma once

#include "foundation/kernel/headingid.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVector>

namespace Velto::Document {

class IdeaNode;
class Node;

// The rows of a table-of-contents idea's view: one per entry on a layer, with its sequence number in
// outline order, heading number, title and, when word counts are offered, the words of its section,
// their share of the whole tree and the words of the idea alone. Read-only; follows the ideas' change
// signals and the table-of-contents style, and sorts stably by any column.
class IdeaTOCModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    IdeaTOCModel(IdeaNode *tocIdea, int layer, QObject *parent = nullptr);
    ~IdeaTOCModel() override;

    // No rows once the table-of-contents idea is deleted.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // 6 with the word-count feature, else 3.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Equal keys keep their order; the column and order are kept for the re-sorts after changes.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void refresh();
    int layer() const { return m_layer; }
    void setLayer(int layer);
    // Null for a row out of range.
    QUuid ideaIdAt(int row) const;

private slots:
    void onIdeaListChanged(const QUuid &id, int layer);
    void onIdeaNodeTitleChanged(const QUuid &id, const QString &title);
    void onIdeaNodeLevelChanged(const QUuid &id, int layer, int level);
    void onIdeaNodePriorityChanged(const QUuid &id, int layer, int priority);
    void onIdeaNodeHeadingIdChanged(const QUuid &id, int layer, const QString &headingId);
    void onIdeaNodeWordCountChanged(const QUuid &id, int count);
    void onIdeaNodeSubtreeWordCountChanged(const QUuid &id, int layer, int count);
    void onTotalWordCountChanged(const QUuid &id, int layer, int total);
    void onIdeaTypeInTOCChanged(int kind, bool include);
    void onIdeaTypeUsesLabelChanged(int kind, bool uses);
    void onShowWordCountMaxLevelChanged(int level);
    // A change below the table's parent node: the entries may have come, gone or moved.
    void onTreeChanged(int flags);
    void onTocIdeaGone();

private:
    struct Row
    {
        QUuid id;
        int sequenceNumber = 0;
        Util::HeadingId headingId;
        int level = 1;
        QString title;
        // The title as the title column sorts it, made once per title instead of per comparison.
        QString titleKey;
        int ideaWordCount = 0;
        int sectionWordCount = 0;
    };

    IdeaNode *liveTocIdea() const;
    // The entries whose ideas are found, in outline order.
    QVector<IdeaNode *> entryIdeas() const;
    IdeaNode *findIdea(const QUuid &id) const;
    int rowOf(const QUuid &id) const;
    void rebuild();
    void disconnectIdeas();
    void connectIdea(IdeaNode *idea);
    void sortRows(int column, Qt::SortOrder order);
    void updateHeadingId(const QUuid &id, int layer);
    void updateSequenceNumbers();
    bool showsWordCounts(const Row &row) const;
    // The text view's numbering style of the table's document.
    const Util::HeadingIdStyle &headingStyle(const IdeaNode *toc) const;

    QPointer<IdeaNode> m_tocIdea;
    QPointer<Node> m_treeParent;
    int m_layer = 0;
    int m_totalWordCount = 0;
    QVector<Row> m_rows;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_showWordCountMaxLevel = 1;
    mutable Util::HeadingIdStyle m_headingStyle;
    mutable QString m_headingStyleText;
    mutable bool m_headingStyleParsed = false;
    // The ideas this model listens to, the root idea among them.
    QVector<QPointer<IdeaNode>> m_connected;
};

} // namespace Velto::Document
