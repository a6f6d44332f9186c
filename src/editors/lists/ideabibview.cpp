/*
 * Binds the bibliography table to its model and turns a double click into navigation: the clicked
 * column decides which id is looked up and which signal carries it.
 */
#include "editors/lists/ideabibview.h"

#include "document/ideas/ideanode.h"
#include "io/models/ideabibrefsmodel.h"

#include <QModelIndex>
#include <QScrollBar>
#include <QTableView>

using Velto::Document::IdeaNode;

namespace Velto::DocUI {

IdeaBibView::IdeaBibView(
    IdeaNode *idea, QWidget *parent, bool showTitle, ViewMan::LineEditSpellFactory *spelling)
    : IdeaListView(idea, parent, showTitle, spelling, "bibRefsTV")
    , m_model(new Document::IdeaBibRefsModel(idea, 0, this))
{
    tableView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    finishSetUp(m_model);
}

IdeaBibView::~IdeaBibView() = default;

void IdeaBibView::rebuildModel()
{
    m_model->refresh();
}

void IdeaBibView::rowDoubleClicked(const QModelIndex &index)
{
    // The number column leads to where the reference is cited, the others to the reference.
    const QUuid id
        = index.column() == 0 ? m_model->referringIdAt(index.row(), 0) : m_model->ideaIdAt(index.row());
    // An id that is null or names no sibling idea ends here, so the host receives just ids that
    // resolved at the time of the click.
    if (!siblingIdea(id))
        return;
    if (index.column() == 0)
        emit anchorClicked(id);
    else
        emit anchorDoubleClicked(id);
}

} // namespace Velto::DocUI
