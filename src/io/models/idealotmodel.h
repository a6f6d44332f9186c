#pragma once

#include "io/models/numberedideasmodel.h"

namespace Velto::Document {

// The table ideas that a list-of-tables idea lists on one layer, with their table numbers and
// titles, for the view of that idea.
class IdeaLOTModel : public NumberedIdeasModel
{
    Q_OBJECT

public:
    IdeaLOTModel(IdeaNode *listIdea, int layer, QObject *parent = nullptr);
    ~IdeaLOTModel() override;

private slots:
    void onIdeaNodeListChanged(const QUuid &id, int layer);
    void onIdeaNodeContentsChanged();
    void onIdeaNodeTableSetChanged(const QUuid &id, int set);
    void onIdeaNodeTableNoChanged(const QUuid &id, int layer, int number);

private:
    QList<ReferencedIdeaEntry> listedEntries(const IdeaNode &listIdea) const override;
    void connectListed(IdeaNode &idea) override;
    int listedKind() const override;
    int numberOf(const IdeaNode &idea, int layer) const override;
    QString headerText(int section, bool toolTip) const override;
};

} // namespace Velto::Document
