/*
 * Collects requests for tree and list upkeep while a macro, an undo replay or a Hold is under way,
 * and runs them later in one go. defer() and deferList() merge repeated requests for the same idea
 * and layer through an index into the request list. settle() groups the waiting requests by tree
 * and runs each tree's upkeep once with the combined bits; settleLists() rebuilds the lists one by
 * one.
 */
#include "document/ideas/treerepairqueue.h"

#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/pointerset.h"
#include "document/undo/documentundostack.h"

namespace Velto::Document {

namespace {

// Lowers a settling flag however the settling ends.
struct TreeRepairSettling
{
    bool &settling;
    ~TreeRepairSettling() { settling = false; }
};

} // namespace

TreeRepairQueue::TreeRepairQueue(DocumentObj *document)
    : m_document(document)
{ }

TreeRepairQueue::~TreeRepairQueue() = default;

TreeRepairQueue::Hold::Hold(TreeRepairQueue *queue)
    : m_queue(queue)
{
    // A count and not a flag, so that Holds may be nested.
    if (m_queue)
        ++m_queue->m_held;
}

TreeRepairQueue::Hold::~Hold()
{
    if (m_queue)
        --m_queue->m_held;
}

bool TreeRepairQueue::defer(IdeaNode *idea, int layer, int what)
{
    const DocumentUndoStack *stack = m_document ? m_document->undoStack() : nullptr;
    // Requests made by the upkeep that settle() is running are refused too, so the list it works
    // on does not grow.
    if (!idea || layer < 0 || m_settling
        || (m_held == 0 && (!stack || !(stack->isInMacro() || stack->isBusy()))))
        return false;
    if (size_t(layer) >= m_index.size())
        m_index.resize(size_t(layer) + 1);
    PointerMap<IdeaNode> &indexOfLayer = m_index[size_t(layer)];
    const int index = indexOfLayer.value(idea, -1);
    // An entry of a destroyed idea whose address came back keeps nothing of the old request.
    if (index >= 0 && m_requests.at(index).idea.data() == idea) {
        m_requests[index].what |= what;
        return true;
    }
    // The size before the append is the place the new request will take, so this must come first.
    indexOfLayer.insert(idea, m_requests.size());
    m_requests.append({ idea, layer, what });
    return true;
}

bool TreeRepairQueue::deferList(IdeaNode *list, int layer, int what)
{
    // Unlike defer(), this does not look at m_held: a Hold alone keeps no list request waiting.
    const DocumentUndoStack *stack = m_document ? m_document->undoStack() : nullptr;
    if (!list || m_settlingLists || !stack || !(stack->isInMacro() || stack->isBusy()))
        return false;
    // A request for every layer covers those for one.
    const QPair<const IdeaNode *, int> every(list, -1);
    const int all = m_listIndex.value(every, -1);
    if (all >= 0 && m_listRequests.at(all).idea.data() == list
        && (m_listRequests.at(all).what & what) == what)
        return true;
    // All negative layers share the key -1, which stands for every layer.
    const QPair<const IdeaNode *, int> key(list, qMax(layer, -1));
    const int index = m_listIndex.value(key, -1);
    if (index >= 0 && m_listRequests.at(index).idea.data() == list) {
        m_listRequests[index].what |= what;
        return true;
    }
    m_listIndex.insert(key, m_listRequests.size());
    m_listRequests.append({ list, key.second, what });
    return true;
}

void TreeRepairQueue::settleLists()
{
    if (m_settlingLists)
        return;
    m_settlingLists = true;
    const TreeRepairSettling done { m_settlingLists };
    while (!m_listRequests.isEmpty()) {
        const QVector<Request> requests = m_listRequests;
        m_listRequests.clear();
        m_listIndex.clear();
        for (const Request &request : requests) {
            IdeaNode *list = request.idea.data();
            // A deleted idea can still exist as an object, so the pointer alone does not tell.
            if (list && list->state() != Node::Deleted)
                list->runListUpkeep(request.layer, request.what);
        }
    }
}

void TreeRepairQueue::settle(Settled *ran)
{
    if (m_settling || m_requests.isEmpty())
        return;
    m_settling = true;
    const TreeRepairSettling done { m_settling };
    const QVector<Request> requests = m_requests;
    // The index holds places in m_requests, so the two are emptied together, before any upkeep
    // runs.
    m_requests.clear();
    m_index.clear();

    // The ideas are held as QPointer because the upkeep of one tree could destroy ideas that are
    // still to come.
    struct Tree
    {
        int layer;
        int what;
        QPointer<IdeaNode> first;
        QVector<QPointer<IdeaNode>> centrals;
    };
    QVector<Tree> trees;
    // The tree of every idea met so far, per layer: each tree is walked once.
    std::vector<PointerMap<IdeaNode>> treeOf;
    for (int i = 0; i < requests.size(); ++i) {
        const Request &request = requests.at(i);
        IdeaNode *idea = request.idea.data();
        if (!idea || idea->state() == Node::Deleted || request.layer < 0)
            continue;
        if (size_t(request.layer) >= treeOf.size())
            treeOf.resize(size_t(request.layer) + 1);
        PointerMap<IdeaNode> &treeOfLayer = treeOf[size_t(request.layer)];
        int tree = treeOfLayer.value(idea, -1);
        if (tree < 0) {
            tree = trees.size();
            Tree found { request.layer, 0, idea, {} };
            const QVector<IdeaNode *> members = idea->linkedIdeas(request.layer, nullptr);
            // The last request looks up no tree after it: a pasted tree's tens of thousands of ideas
            // need no entry each then.
            const bool lookedUpLater = i + 1 < requests.size();
            for (IdeaNode *member : members) {
                if (lookedUpLater)
                    treeOfLayer.insert(member, tree);
                if (member->isCentralIdea(request.layer))
                    found.centrals.append(member);
            }
            trees.append(found);
        }
        // Requests of 1 for one idea and 2 for another in the same tree end as a single run with
        // 3.
        trees[tree].what |= request.what;
    }
    for (const Tree &tree : qAsConst(trees)) {
        const auto run = [&](IdeaNode *idea) {
            idea->runTreeUpkeep(tree.layer, tree.what);
            if (ran)
                (*ran)[qMakePair(static_cast<const IdeaNode *>(idea), tree.layer)] |= tree.what;
        };
        // Without a central idea, the idea whose request led to the tree runs the upkeep for it.
        if (tree.centrals.isEmpty()) {
            if (tree.first)
                run(tree.first);
            continue;
        }
        for (const QPointer<IdeaNode> &central : tree.centrals) {
            if (central)
                run(central);
        }
    }
}

} // namespace Velto::Document
