#pragma once

#include "io/models/listedideasmodel.h"

namespace Velto::Document {

// The shared part of the list-of-images and list-of-tables models: column 0 the listed idea's image or
// table number on the layer, column 1 its title. The two differ only in what the Kind names.
class NumberedIdeasModel : public ListedIdeasModel
{
    Q_OBJECT

public:
    ~NumberedIdeasModel() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Shows the list of another layer.
    void setLayer(int layer);

protected:
    // The listed kind, the list idea's list, the listed idea's number and the signals to follow.
    struct Kind
    {
        int listedKind;
        QList<ReferencedIdeaEntry> (IdeaNode::*entries)(int layer) const;
        int (IdeaNode::*number)(int layer) const;
        void (IdeaNode::*listChanged)(const QUuid &id, int layer);
        void (IdeaNode::*setChanged)(const QUuid &id, int set);
        void (IdeaNode::*numberChanged)(const QUuid &id, int layer, int number);
    };

    NumberedIdeasModel(const Kind &kind, IdeaNode *listIdea, int layer, QObject *parent);

    // Header texts of column 0 and 1 and their tool tips, translated in the model's own context.
    virtual QString headerText(int section, bool toolTip) const = 0;

private slots:
    void onIdeaNodeListChanged(const QUuid &id, int layer);
    void onIdeaNodeContentsChanged();
    void onIdeaNodeSetChanged(const QUuid &id, int set);
    void onIdeaNodeNumberChanged(const QUuid &id, int layer, int number);

private:
    QList<ReferencedIdeaEntry> listedEntries(const IdeaNode &listIdea) const override;
    bool makeRow(IdeaNode &idea, const ReferencedIdeaEntry &entry, int accepted, Row &row) const override;
    void connectListed(IdeaNode &idea) override;
    QVariant cellData(const Row &row, int column, int role) const override;
    bool sortsBy(int column) const override;
    bool lessThan(const Row &a, const Row &b, int column) const override;

    Kind m_kind;
};

} // namespace Velto::Document
