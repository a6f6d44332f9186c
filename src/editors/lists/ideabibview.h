#pragma once

#include "editors/lists/idealistview.h"

namespace Velto::Document {
class IdeaBibRefsModel;
}

namespace Velto::DocUI {

// The view of a bibliography idea: its title and the sortable table of the references it lists on
// layer 0, whatever layer the host shows. A double click on a reference's number leads to the first
// idea that cites it (anchorClicked), elsewhere in the row to the reference idea itself
// (anchorDoubleClicked); a reference without such an idea leads nowhere.
class IdeaBibView : public IdeaListView
{
    Q_OBJECT

public:
    IdeaBibView(
        Document::IdeaNode *idea, QWidget *parent, bool showTitle, ViewMan::LineEditSpellFactory *spelling);
    ~IdeaBibView() override;

    Document::IdeaBibRefsModel *model() const { return m_model; }

protected:
    void rebuildModel() override;

private:
    void rowDoubleClicked(const QModelIndex &index) override;

    Document::IdeaBibRefsModel *m_model;
};

} // namespace Velto::DocUI
