#pragma once

#include "references/model/bibrefstruct.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QVector>

namespace Velto::Document {

class IdeaNode;
struct ReferencedIdeaEntry;

// The shared part of the models that show what a list idea (bibliography, list of images, list of
// tables) lists on one layer: one read-only row per listed idea of the model's kind, in the list
// idea's order after each rebuild, sortable by any column. The list idea is held through a guarded
// pointer: once it is deleted the model has no rows and ignores every signal.
//
// A rebuild compares the new rows with the shown ones: the rows that stay at both ends stay, the block
// between them is removed and inserted anew (a single row that moved is moved), and changed values are
// reported as changed cells, so that a large list is not reset for every idea that comes, goes or is
// renamed. Only new columns reset the model.
class ListedIdeasModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    ~ListedIdeasModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Stable; stores the column and order for the re-sorts after single-row changes.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Rebuilds the rows; the views call it once after creating the model.
    void refresh();
    // The id of the row's listed idea; null outside the rows.
    QUuid ideaIdAt(int row) const;
    // The k-th idea that refers to the row's listed idea; null when row or k is out of range.
    QUuid referringIdAt(int row, int k) const;
    int layer() const { return m_layer; }
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

protected slots:
    // A listed idea's new title; column 1 of every list model.
    void onIdeaNodeTitleChanged(const QUuid &id, const QString &title);

protected:
    // One row. `number` is the image or table number, or the running index of a reference (negative
    // when nothing refers to it); the reference fields are used by the bibliography only.
    struct Row
    {
        QUuid id;
        QList<QUuid> referringIds;
        QString title;
        int number = 0;
        BibRefLib::BibRefStruct reference;
        int refType = 0;
    };

    ListedIdeasModel(IdeaNode *listIdea, int layer, QObject *parent);

    // The list idea while it lives and is not deleted.
    IdeaNode *listIdea() const;
    void setLayerAndRebuild(int layer);
    void rebuild();
    const QVector<Row> &rows() const { return m_rows; }
    // The row showing the idea; -1 when none.
    int rowOf(const QUuid &id) const;
    // Reports a changed cell; when the model is sorted by that column, sorts again once control
    // returns to the event loop.
    void cellChanged(int row, int column);
    Row &rowAt(int row) { return m_rows[row]; }

    // The list idea's entries for the layer, in its order.
    virtual QList<ReferencedIdeaEntry> listedEntries(const IdeaNode &listIdea) const = 0;
    // Fills the row of a listed idea; false when the idea is not of the model's kind. `accepted` counts
    // the rows made before it.
    virtual bool makeRow(IdeaNode &idea, const ReferencedIdeaEntry &entry, int accepted, Row &row) const = 0;
    // Connects a listed idea's signals besides its title.
    virtual void connectListed(IdeaNode &idea) = 0;
    // Whether the columns depend on the rows (and changed with the new ones): a rebuild then resets.
    virtual bool columnsChangeWith(const QVector<Row> &newRows) const;
    // Called inside the rebuild's notices, once the rows are in place.
    virtual void adoptColumns();
    // The value of a cell for the display, edit and text-alignment roles.
    virtual QVariant cellData(const Row &row, int column, int role) const = 0;
    // Whether a sort by the column orders rows; a sort by another column keeps their order.
    virtual bool sortsBy(int column) const = 0;
    // Whether a sorts before b by the column, ascending.
    virtual bool lessThan(const Row &a, const Row &b, int column) const = 0;
    // Title keys: lower case, compared by character codes.
    static bool titleLess(const Row &a, const Row &b);

private:
    void disconnectListed();
    void connectRows(int first, int last);
    void handleListIdeaStateChanged(int state);
    void forgetListIdea();
    // Brings the shown rows to the new ones with the smallest notices it can give.
    void adoptRows(QVector<Row> &&newRows);
    // Moves the one row of the block of count rows from first that stands elsewhere in the new
    // rows; false when the block differs otherwise.
    bool moveOneRow(const QVector<Row> &newRows, int first, int count);

    QPointer<IdeaNode> m_listIdea;
    int m_layer = 0;
    QVector<Row> m_rows;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sortPending = false;
    mutable QHash<QUuid, int> m_rowIndex;
    mutable bool m_rowIndexValid = false;
};

} // namespace Velto::Document
