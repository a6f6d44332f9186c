#include "document/undo/nodeop.h"

#include "document/core/doc.h"
#include "document/core/docregistrysingleton.h"
#include "document/core/node.h"
#include "document/core/rootnodeholder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QThread>

namespace Velto::Document {

NodeOp::NodeOp(Node *node, const QString &text)
    : NodeOp(node)
{
    setText(text);
}

NodeOp::NodeOp(Node *node)
    : m_nodeId(node ? node->id() : QUuid())
    , m_node(node)
{
    if (node) {
        if (const DocLib::Doc *doc = node->document())
            m_documentId = doc->id();
    }
}

NodeOp::NodeOp(const QUuid &nodeId, const QString &text)
    : QUndoCommand(text)
    , m_nodeId(nodeId)
{ }

NodeOp::~NodeOp() = default;

void NodeOp::nameForStack()
{
    if (QUndoCommand::text().isEmpty())
        setText(text());
}

void NodeOp::redo()
{
    if (m_alreadyApplied) {
        m_alreadyApplied = 0;
        return;
    }
    if (Node *target = node()) {
        noteReached(target);
        redo_p(target);
        noteReached(target);
    }
}

void NodeOp::undo()
{
    if (Node *target = node()) {
        noteReached(target);
        undo_p(target);
        noteReached(target);
    }
}

void NodeOp::noteReached(Node *target) const
{
    if (!ReachedNodes::isCollecting())
        return;
    if (reachesWholeDocument())
        ReachedNodes::noteWholeDocument();
    ReachedNodes::noteChanges(treeChangesOf(opCode()));
    ReachedNodes::note(target);
    ReachedNodes::note(partner(target));
}

namespace {

// Forgets the translations when the application's language changes.
class OperationTextCache : public QObject
{
public:
    OperationTextCache()
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

    QString text(const char *source)
    {
        const auto found = m_texts.constFind(source);
        if (found != m_texts.constEnd())
            return found.value();
        const QString translated = QCoreApplication::translate("Velto::Document::NodeOperations", source);
        m_texts.insert(source, translated);
        return translated;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
            m_texts.clear();
        return false;
    }

private:
    QHash<const char *, QString> m_texts;
};

} // namespace

QString NodeOp::operationText(const char *text)
{
    // Without an application no translator can be installed, and no event would clear the cache; other
    // threads translate for themselves.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return QCoreApplication::translate("Velto::Document::NodeOperations", text);
    static OperationTextCache *cache = nullptr;
    static QPointer<QCoreApplication> cacheApp;
    if (!cache || cacheApp != app) {
        delete cache;
        cache = new OperationTextCache;
        cacheApp = app;
    }
    return cache->text(text);
}

int NodeOp::treeChangesOf(int opCode)
{
    switch (opCode) {
    // A title, whether the idea has one of its own, its text.
    case NameOp:
    case 221:
    case 241:
    case 243:
        return ChangesWords;
    // One idea's position on a layer.
    case 232:
        return ChangesPositions;
    // Colours, widths, font, tip, style and lock marks, dates.
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 78:
    case 79:
    case 80:
    // The canvas's rectangle, colour, picture, grid and rotation centre.
    case 145:
    case 146:
    case 147:
    case 148:
    case 149:
    case 150:
    case 151:
    case 152:
    case 153:
    // Shapes, exam points, required words, title place, contents entry, task, status, matrix, speed,
    // z, the title shown in the text view, the phrase path.
    case 209:
    case 210:
    case 214:
    case 215:
    case 218:
    case 219:
    case 220:
    case 222:
    case 223:
    case 224:
    case 225:
    case 226:
    case 242:
    // Arrow and line styles of a link.
    case 274:
    case 275:
        return ChangesNothingChecked;
    default:
        return ChangesTrees;
    }
}

int NodeOp::id() const
{
    return opCode();
}

bool NodeOp::mergeWith(const QUndoCommand *)
{
    return false;
}

Node *NodeOp::findNode(const QUuid &id) const
{
    if (Node *node = m_node.data()) {
        if (node->state() != Node::Deleted && (id.isNull() || id == node->id()))
            return node;
        if (Node *found = node->findNode(id))
            return found;
        if (Node *found = node->siblingById(id))
            return found;
        for (Node *ancestor = node->parentNode(); ancestor; ancestor = ancestor->parentNode()) {
            if (Node *found = ancestor->findNode(id))
                return found;
        }
        if (const auto *holder = dynamic_cast<const RootNodeHolder *>(node->document())) {
            if (Node *root = holder->rootNode()) {
                if (Node *found = root->findNode(id))
                    return found;
            }
        }
    }

    DocLib::Doc *doc = DocLib::DocRegistrySingleton::instance()->findById(m_documentId);
    const auto *holder = dynamic_cast<const RootNodeHolder *>(doc);
    if (!holder) {
        qWarning("undo/redo fatal error: failed to find document");
        return nullptr;
    }
    Node *root = holder->rootNode();
    if (!root) {
        qWarning("undo/redo fatal error: failed to find root node");
        return nullptr;
    }
    if (root->id() == id)
        return root;
    Node *found = root->findNode(id);
    if (!found)
        qWarning("undo/redo fatal error: failed to find node");
    return found;
}

ReachedNodes *ReachedNodes::s_current = nullptr;

namespace {

// The collector that noted last and where its two nodes noted last sit in it: the operations of a step
// mostly come node by node, each on one node or on one node and a partner that recurs (a large paste's
// undo takes back several of each idea's in a row, and each idea from the document), and those need no
// look-up.
struct LastNoted
{
    const ReachedNodes *collector = nullptr;
    int positions[2] = { -1, -1 };

    void clear() { *this = {}; }
    void put(const ReachedNodes *owner, int position)
    {
        if (collector != owner)
            *this = { owner, { position, -1 } };
        else if (positions[0] != position)
            *this = { owner, { position, positions[0] } };
    }
};
LastNoted lastNoted;

} // namespace

ReachedNodes::ReachedNodes()
    : m_outer(s_current)
{
    s_current = this;
    lastNoted.clear();
}

ReachedNodes::~ReachedNodes()
{
    s_current = m_outer;
    lastNoted.clear();
}

void ReachedNodes::note(Node *node)
{
    if (!s_current || !node)
        return;
    QVector<QPointer<Node>> &nodes = s_current->m_nodes;
    // A node deleted since is null there: one made where it was is another node.
    if (lastNoted.collector == s_current) {
        for (int position : lastNoted.positions) {
            if (position >= 0 && nodes.at(position).data() == node) {
                lastNoted.put(s_current, position);
                return;
            }
        }
    }
    const auto seen = s_current->m_seen.constFind(node);
    if (seen != s_current->m_seen.constEnd()) {
        // A node made where a deleted one was is another node.
        if (!nodes.at(seen.value()).isNull()) {
            lastNoted.put(s_current, seen.value());
            return;
        }
    }
    s_current->m_seen.insert(node, nodes.size());
    lastNoted.put(s_current, int(nodes.size()));
    nodes.append(node);
}

void ReachedNodes::noteWholeDocument()
{
    if (s_current)
        s_current->m_wholeDocument = true;
}

void ReachedNodes::noteChanges(int changes)
{
    if (s_current)
        s_current->m_changes |= changes;
}

} // namespace Velto::Document
