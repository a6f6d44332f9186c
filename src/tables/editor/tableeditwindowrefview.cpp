/*
 * Ties a table editor window to its idea as a reference view that follows the window's focus.
 */
#include "tables/editor/tableeditwindowrefview.h"

#include "document/ideas/ideanode.h"
#include "tables/editor/tableeditmainwidget.h"

namespace Velto::TableEditUI {

TableEditWindowRefView::TableEditWindowRefView(
    TableEditMainWidget *window, Document::IdeaNode *idea, VeltoBase::Container *container)
    : QObject(window)
    , RefMan::IdeaNodeTextEditRefView(container)
    , m_idea(idea)
{
    if (window)
        trackFocus(this, window, true);
}

TableEditWindowRefView::~TableEditWindowRefView() = default;

Document::IdeaNode *TableEditWindowRefView::targetIdea()
{
    // Null once the idea has been deleted, since m_idea is a QPointer.
    return m_idea.data();
}

} // namespace Velto::TableEditUI
