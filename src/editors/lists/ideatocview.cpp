/*
 * Shows the table of contents of one layer and turns clicks on its rows into selection and
 * navigation. A row is resolved to its idea at each event, through the model's id and the sibling
 * lookup, so a row without such an idea does nothing. The context menu records a level in
 * m_contextLevel, and its action reads that level later to change the document's style.
 */
#include "editors/lists/ideatocview.h"

#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/tocstyle.h"
#include "io/models/ideatocmodel.h"

#include <QAction>
#include <QMenu>
#include <QModelIndex>
#include <QTableView>

using Velto::Document::IdeaNode;

namespace Velto::DocUI {

namespace {

// The first and last word-count columns of the model.
constexpr int tocFirstWordCountColumn = 3;
constexpr int tocLastWordCountColumn = 5;

Document::TOCStyle *tocViewStyle(const IdeaNode *idea)
{
    Document::DocumentSettings *settings = idea ? idea->documentSettings() : nullptr;
    return settings ? settings->tocStyle() : nullptr;
}

} // namespace

IdeaTOCView::IdeaTOCView(
    IdeaNode *idea, QWidget *parent, bool showTitle, int layer, ViewMan::LineEditSpellFactory *spelling)
    : IdeaListView(idea, parent, showTitle, spelling, "tableOfContentsTV")
    , m_layer(layer)
    , m_model(new Document::IdeaTOCModel(idea, layer, this))
{
    // The title row is the window's focus target only through its own tab order.
    setFocusProxy(nullptr);
    QTableView *table = tableView();
    table->setFrameShape(QFrame::StyledPanel);
    table->setFrameShadow(QFrame::Sunken);
    table->setLineWidth(1);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        table, &QTableView::customContextMenuRequested, this, &IdeaTOCView::handleCustomContextMenuRequest);
    finishSetUp(m_model);
}

IdeaTOCView::~IdeaTOCView() = default;

void IdeaTOCView::setLayer(int layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    m_model->setLayer(layer);
}

void IdeaTOCView::rebuildModel()
{
    m_model->refresh();
}

IdeaNode *IdeaTOCView::rowIdea(int row) const
{
    return siblingIdea(m_model->ideaIdAt(row));
}

void IdeaTOCView::rowClicked(const QModelIndex &index)
{
    IdeaNode *idea = rowIdea(index.row());
    if (!idea)
        return;
    // Cleared before the idea is selected; in the other order the clearing would drop this
    // selection as well.
    if (Document::Node *parent = idea->parentNode())
        parent->clearSelection();
    idea->setSelected(true);
}

void IdeaTOCView::rowDoubleClicked(const QModelIndex &index)
{
    if (IdeaNode *idea = rowIdea(index.row()))
        emit anchorClicked(idea->id());
}

void IdeaTOCView::handleCustomContextMenuRequest(const QPoint &pos)
{
    Document::TOCStyle *style = tocViewStyle(m_idea);
    if (!style)
        return;
    const QModelIndex index = tableView()->indexAt(pos);
    if (!index.isValid() || index.column() < tocFirstWordCountColumn
        || index.column() > tocLastWordCountColumn)
        return;
    IdeaNode *idea = IdeaNode::dynamicCastToIdeaNode(rowIdea(index.row()));
    if (!idea)
        return;
    auto *menu = new QMenu(tr("Options"), this);
    // Each right click makes a new menu. Without this attribute the closed ones would pile up as
    // children until the view goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The style's limit is compared with the level minus 1. For an idea of level 3 the value is 2:
    // a limit of 1 is below it, so the menu offers to show the counts, while a limit of 2 offers
    // to hide them.
    m_contextLevel = idea->level(m_layer) - 1;
    const QString text = style->showWordCountMaxLevel() < m_contextLevel
        ? tr("Show word count at this level.")
        : tr("Hide word count at this level.");
    QAction *action = menu->addAction(text);
    connect(action, &QAction::triggered, this, &IdeaTOCView::toggleShowWordCountAtLevel);
    // Opened where the click was: the position is in the table's viewport.
    menu->popup(tableView()->viewport()->mapToGlobal(pos));
}

// popup() returns before the user chooses, so the style is fetched and compared anew here. With
// m_contextLevel at 2, a limit of 2 or more becomes 1, which hides this level and those above it
// in number; a lower limit becomes 2.
void IdeaTOCView::toggleShowWordCountAtLevel()
{
    Document::TOCStyle *style = tocViewStyle(m_idea);
    if (!style)
        return;
    if (style->showWordCountMaxLevel() >= m_contextLevel)
        style->setShowWordCountMaxLevel(m_contextLevel - 1);
    else
        style->setShowWordCountMaxLevel(m_contextLevel);
}

} // namespace Velto::DocUI
