#pragma once

#include "io/models/numberedideasmodel.h"

namespace Velto::Document {

// The table ideas that a list-of-tables idea lists on one layer, with their table numbers and titles,
// for the view of that idea.
class IdeaLOTModel : public NumberedIdeasModel
{
    Q_OBJECT

public:
    IdeaLOTModel(IdeaNode *listIdea, int layer, QObject *parent = nullptr);
    ~IdeaLOTModel() override;

private:
    QString headerText(int section, bool toolTip) const override;
};

} // namespace Velto::Document
