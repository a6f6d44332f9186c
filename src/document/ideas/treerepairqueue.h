#pragma once

#include "document/ideas/pointerset.h"

#include <QHash>
#include <QPointer>
#include <QVector>

namespace Velto::Document {

class DocumentObj;
class IdeaNode;

// The tree upkeep (IdeaNode::TreeUpkeep) that structural edits ask for while the document's undo stack
// is inside a macro or replaying one. Building a tree of n ideas in one macro would otherwise repair the
// whole tree after every link; here the requests wait and run once per tree, when the outermost macro
// closes or the consistency pass runs, with the same end state.
class TreeRepairQueue
{
public:
    explicit TreeRepairQueue(DocumentObj *document);
    ~TreeRepairQueue();
    // While a Hold lives, requests wait as inside a macro whatever the undo stack does: the reader of a
    // whole document holds them while its links are completed, which would otherwise repair the
    // growing tree once per link of a central idea, and settles them once after.
    class Hold
    {
    public:
        explicit Hold(TreeRepairQueue *queue);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        TreeRepairQueue *m_queue;
    };

    // Keeps the request when it has to wait; answers whether it did.
    bool defer(IdeaNode *idea, int layer, int what);
    // What ran, per idea and layer: the TreeUpkeep bits its tree's upkeep ran with.
    using Settled = QHash<QPair<const IdeaNode *, int>, int>;
    // Runs what waits: for every tree met, its central ideas (or, without one, the first idea asked
    // for) run the upkeep asked for anywhere in that tree. `ran`, when given, learns what ran, so that
    // a check right after need not repeat it.
    void settle(Settled *ran = nullptr);
    bool isEmpty() const { return m_requests.isEmpty() && m_listRequests.isEmpty(); }
    // The same for the rebuilds of the cached tables of list ideas (IdeaNode::ListUpkeep), which run
    // after the repairs.
    bool deferList(IdeaNode *list, int layer, int what);
    // Rebuilds what waits, in the order asked.
    void settleLists();

private:
    struct Request
    {
        QPointer<IdeaNode> idea;
        int layer;
        int what;
    };

    DocumentObj *m_document;
    QVector<Request> m_requests;
    // Where the request of an idea sits, per layer, so that repeated requests cost nothing more. In one
    // array per layer: a paste asks for tens of thousands of ideas, a hash would allocate for each.
    std::vector<PointerMap<IdeaNode>> m_index;
    bool m_settling = false;
    int m_held = 0;
    QVector<Request> m_listRequests;
    QHash<QPair<const IdeaNode *, int>, int> m_listIndex;
    bool m_settlingLists = false;
};

} // namespace Velto::Document
