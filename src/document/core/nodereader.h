#pragma once

#include "document/core/node.h"
#include "document/core/uuidtable.h"
#include "foundation/io/xmltree.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVector>

namespace Velto::Document {

class IdPairList;
class Node;

// One read of node elements into an existing tree, done as a unit, so that a document or a pasted
// fragment that fails to read leaves the tree as it was. The elements are checked before anything is
// built: a repeated id, a missing "document" or "resources" node and nesting beyond maxDepth are
// thrown while the tree is untouched. Should a node's own reader fail midway all the same, rollBack()
// removes the nodes the read created (through the undoable deletion, so a recording stack stays
// consistent) and drops the id pairs it added. The skeleton (root, "document", "resources",
// "canvas") keeps its titles whatever the data says, so the check and the read find the same nodes.
//
// Node::readXml opens a unit when none is open for its pair list; reads nested in an open unit join
// it. The document reader opens one for all the elements it reads. GUI thread only.
class NodeReadUnit
{
public:
    // How deep the reader follows child elements below the element a read starts with.
    static constexpr int maxDepth = 64;
    // How many ideas one read may create: with every idea's records, pictures and items this keeps
    // a document within the memory a school computer has.
    static constexpr int maxIdeas = 300000;
    // The text of a ";"-separated per-layer list cut after its first `layers` parts (the layers the
    // document has): a short text of separators must not make every node hold thousands of records.
    static QString layerListText(const QString &text, int layers);
    // Whether an attribute has the name. The lengths and the first letters are compared here first:
    // a reader tries each attribute against dozens of names, nearly all of them of another length or
    // beginning, and the string library is called only for the rest.
    Q_ALWAYS_INLINE static bool nameIs(const QStringRef &name, QLatin1String expected)
    {
        return name.size() == expected.size()
            && (name.isEmpty() || name.unicode()->unicode() == uchar(*expected.data())) && name == expected;
    }

    explicit NodeReadUnit(IdPairList &idPairs);
    ~NodeReadUnit();
    NodeReadUnit(const NodeReadUnit &) = delete;
    NodeReadUnit &operator=(const NodeReadUnit &) = delete;

    // The innermost open unit that collects into `idPairs`; null when there is none.
    static NodeReadUnit *openFor(const IdPairList &idPairs);

    // The font a stored text describes. Within a unit equal texts give copies of one font, which
    // share its data: the nodes of a map mostly use a few fonts, and a font made per node would hold
    // a copy of the same data each.
    static QFont fontFromText(const IdPairList &idPairs, const QString &text);

    // Throws what reading `element` into `target` would throw, changing nothing. Ids seen by earlier
    // checks of this unit count as read.
    void check(const Node *target, const Util::XmlNode &element);
    // The base reading of one element into `node`: its title and id pair, then its child elements,
    // each read by its node's own readXml.
    void readElement(Node *node, const Util::XmlNode &element, int optionA, int optionB, int optionC);
    void rollBack();

    // Lets every node of the subtree that is not deleted complete itself after a read (postLoad),
    // the top first. A node's own postLoad covers that node alone, so that an undo rebuilding one
    // child does not visit all of its siblings.
    static void completeTree(Node *top);

private:
    void checkElement(const Node *existing, int typeCode, const Util::XmlNode &element, int depth);
    // The id of an element about to be read: the one its check found when the read meets the
    // elements in the order the check did, else read from the element.
    QUuid idOfElement(const Util::XmlNode &element);
    // A new child of `parent` for an element; `route` receives how the parent's operations go.
    Node *createForRead(Node *parent, int typeCode, Node::OpRoute *route = nullptr);
    // Makes room in `node` for the children of a long element.
    static void reserveFor(Node *node, const Util::XmlNode &element);

    IdPairList &m_idPairs;
    const int m_pairsBefore;
    NodeReadUnit *m_outer;
    // The ids the checks of this unit saw; one flat table, as a paste checks many thousand.
    UuidTable<bool> m_checkedIds;
    // Each element the checks walked, with its id, in the order the read meets them: the read takes
    // the ids from here instead of reading each again from its text.
    QVector<QPair<Util::XmlNode, QUuid>> m_checkedElements;
    int m_nextChecked = 0;
    int m_checkedIdeas = 0;
    // Every node the read created, in order of creation.
    QVector<QPointer<Node>> m_created;
    // The fonts read so far by their texts; a few dozen at most are kept.
    QHash<QString, QFont> m_fonts;
};

} // namespace Velto::Document
