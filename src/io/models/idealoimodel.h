#pragma once

#include "io/models/numberedideasmodel.h"

namespace Velto::Document {

// The image ideas that a list-of-images idea lists on one layer, with their image numbers and titles,
// for the view of that idea.
class IdeaLOIModel : public NumberedIdeasModel
{
    Q_OBJECT

public:
    IdeaLOIModel(IdeaNode *listIdea, int layer, QObject *parent = nullptr);
    ~IdeaLOIModel() override;

private:
    QString headerText(int section, bool toolTip) const override;
};

} // namespace Velto::Document
