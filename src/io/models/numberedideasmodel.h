#pragma once

#include "io/models/listedideasmodel.h"

namespace Velto::Document {

// The shared part of the list-of-images and list-of-tables models: column 0 the listed idea's image or
// table number on the layer, column 1 its title.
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
    NumberedIdeasModel(IdeaNode *listIdea, int layer, QObject *parent);

    // The listed kind (image or table idea) and its number on a layer.
    virtual int listedKind() const = 0;
    virtual int numberOf(const IdeaNode &idea, int layer) const = 0;
    // Header texts of column 0 and 1 and their tool tips.
    virtual QString headerText(int section, bool toolTip) const = 0;

    bool makeRow(IdeaNode &idea, const ReferencedIdeaEntry &entry, int accepted, Row &row) const override;
    QVariant cellData(const Row &row, int column, int role) const override;
    bool sortsBy(int column) const override;
    bool lessThan(const Row &a, const Row &b, int column) const override;

    // The reactions the two models share under their own slot names.
    void listChanged(int layer);
    void listContentsChanged();
    void numberChanged(const QUuid &id, int layer, int number);
};

} // namespace Velto::Document
