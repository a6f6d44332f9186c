#pragma once

#include "io/models/numberedideasmodel.h"

namespace Velto::Document {

// The image ideas that a list-of-images idea lists on one layer, with their image numbers and
// titles, for the view of that idea.
class IdeaLOIModel : public NumberedIdeasModel
{
    Q_OBJECT

public:
    IdeaLOIModel(IdeaNode *listIdea, int layer, QObject *parent = nullptr);
    ~IdeaLOIModel() override;

private slots:
    void onIdeaNodeListChanged(const QUuid &id, int layer);
    void onIdeaNodeContentsChanged();
    void onIdeaNodeImageSetChanged(const QUuid &id, int set);
    void onIdeaNodeImageNoChanged(const QUuid &id, int layer, int number);

private:
    QList<ReferencedIdeaEntry> listedEntries(const IdeaNode &listIdea) const override;
    void connectListed(IdeaNode &idea) override;
    int listedKind() const override;
    int numberOf(const IdeaNode &idea, int layer) const override;
    QString headerText(int section, bool toolTip) const override;
};

} // namespace Velto::Document
