#pragma once

#include "io/models/listedideasmodel.h"

namespace Velto::Document {

// The reference ideas that a bibliography idea lists on one layer: a running index ("unused" for a
// reference nothing refers to), title, reference type and one column per field that any listed
// reference holds, in the order the fields first appear.
class IdeaBibRefsModel : public ListedIdeasModel
{
    Q_OBJECT

public:
    IdeaBibRefsModel(IdeaNode *bibIdea, int layer, QObject *parent = nullptr);
    ~IdeaBibRefsModel() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The field types shown from column 3 on.
    QVector<int> fieldColumns() const { return m_fieldColumns; }

private slots:
    void onBibIdeaNodeContentsChanged(const QUuid &id, int layer);
    void onIdeaNodeRefTypeChanged(const QUuid &id, int type);
    void onIdeaNodeRefFieldValueChanged(const QUuid &id, int field, const QVariant &value);

private:
    QList<ReferencedIdeaEntry> listedEntries(const IdeaNode &listIdea) const override;
    bool makeRow(IdeaNode &idea, const ReferencedIdeaEntry &entry, int accepted, Row &row) const override;
    void connectListed(IdeaNode &idea) override;
    bool columnsChangeWith(const QVector<Row> &newRows) const override;
    void adoptColumns() override;
    QVariant cellData(const Row &row, int column, int role) const override;
    bool sortsBy(int column) const override;
    bool lessThan(const Row &a, const Row &b, int column) const override;
    static QVector<int> fieldColumnsOf(const QVector<Row> &rows);

    QVector<int> m_fieldColumns;
    // The columns of the rows a rebuild is about to show.
    mutable QVector<int> m_newFieldColumns;
};

} // namespace Velto::Document
