/*
 * Checks that nodes written to clipboard data as XML come back as new nodes below a target node,
 * and that bad data changes nothing. The helpers build small documents, turn nodes into bytes and
 * bytes into QMimeData, and find what arrived by title or id. Tests of a successful read compare
 * titles, ids, links and dates. Tests of a refused read take the target's child ids beforehand and
 * expect the same list afterwards, some also the same undo count. The threshold for reading in
 * several runs is a setting that outlives a call, so the test that changes it sets it again at its
 * end.
 */
#include "document/core/idpairlist.h"
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "io/native/nativefilelimits.h"
#include "io/native/nodeclipboard.h"

#include <QDomDocument>
#include <QMimeData>
#include <QThread>
#include <QtTest/QTest>

#include <limits>

namespace Clip = Velto::Document::NodeClipboard;
using Velto::Document::IdeaNode;
using Velto::Document::IdPairList;
using Velto::Document::LinkNode;
using Velto::Document::Node;

namespace {

// A refused write gives an empty array, so a caller needs no separate result to test.
QByteArray clipboardBytes(const QVector<Node *> &nodes)
{
    QMimeData data;
    return Clip::writeNodes(&data, nodes) ? data.data(Clip::mimeType()) : QByteArray();
}

// The caller owns the result; the tests hold it in a QScopedPointer. The bytes are stored as
// given, which lets a test supply hand-written or damaged XML.
QMimeData *clipboardData(const QByteArray &bytes)
{
    auto *data = new QMimeData;
    data->setData(Clip::mimeType(), bytes);
    return data;
}

// The tag names of the elements directly below "Nodes".
QStringList topTags(const QByteArray &bytes)
{
    QDomDocument dom;
    // A made-up tag instead of an empty list, so that unreadable bytes can't pass for a root
    // without children.
    if (!dom.setContent(bytes))
        return { QStringLiteral("unparsed") };
    QStringList tags;
    for (QDomElement e = dom.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags.append(e.tagName());
    return tags;
}

// The ids come in child order, so comparing two of these lists shows a reordering as well as an
// added or removed child.
QList<QUuid> childIds(const Node *node)
{
    QList<QUuid> ids;
    for (const Node *child : node->childNodes())
        ids.append(child->id());
    return ids;
}

// Looks at direct children only and wants the exact title. Children that aren't ideas, such as
// links, are passed over.
QVector<IdeaNode *> ideasTitled(const Node *parent, const QString &title)
{
    QVector<IdeaNode *> ideas;
    for (Node *child : parent->childNodes()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(child); idea && idea->title() == title)
            ideas.append(idea);
    }
    return ideas;
}

IdeaNode *titledIdea(LiveDocument &document, const QString &title)
{
    IdeaNode *idea = document.addIdea();
    idea->setTitle_p(title);
    return idea;
}

// A central idea "first" linked to an idea "second".
struct LinkedPair
{
    // The link is made in the body because it needs the ids of both ideas, which the initialisers
    // create in the order the members are declared.
    explicit LinkedPair(LiveDocument &document)
        : first(titledIdea(document, QStringLiteral("first")))
        , second(titledIdea(document, QStringLiteral("second")))
    {
        first->setCentralIdea_p(0, true, true);
        link = LinkNode::addLinkBetween(document.documentNode(), 0, first->id(), second->id());
    }
    IdeaNode *first;
    IdeaNode *second;
    LinkNode *link = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in "_data" runs before the test of the
// same name and supplies the rows its QFETCH lines read, so the two names must stay in step.
class TestNodeClipboard : public QObject
{
    Q_OBJECT

private slots:
    void typeIsOffered();
    void writeRefusesNothingToWrite();
    void writeFormsOneElementPerNode();
    void pasteGivesFreshIdsAndKeepsReferences();
    void pastingTwiceMakesIndependentCopies();
    void parentAndChildPasteAsOneCopy();
    void pasteOnlyAddsNodes();
    void textReadsWholeInAnyEncoding_data();
    void textReadsWholeInAnyEncoding();
    void aLargeTextReadInRunsPastesAsInOnePass_data();
    void aLargeTextReadInRunsPastesAsInOnePass();
    void malformedDataLeavesTargetUnchanged_data();
    void malformedDataLeavesTargetUnchanged();
    void oversizedDataIsRefused();
    void pasteIsUndone();
    void pastedIdeasKeepTheirDates();
};

void TestNodeClipboard::typeIsOffered()
{
    QCOMPARE(Clip::mimeType(), QStringLiteral("application/quillcraft"));
    QVERIFY(!Clip::hasNodes(nullptr));
    QMimeData other;
    // The same XML as further down, but as plain text: the MIME type decides, not what the text
    // looks like.
    other.setText(QStringLiteral("<Nodes/>"));
    QVERIFY(!Clip::hasNodes(&other));
    LiveDocument document;
    QVERIFY(!Clip::readNodes(&other, document.documentNode()));
    const QScopedPointer<QMimeData> data(clipboardData("<Nodes/>"));
    // The type alone is enough here, as this root holds no node at all.
    QVERIFY(Clip::hasNodes(data.data()));
    // The data is acceptable by its type, which leaves the null target as the reason for refusal.
    QVERIFY(!Clip::readNodes(data.data(), nullptr));
}

void TestNodeClipboard::writeRefusesNothingToWrite()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    QVERIFY(!Clip::writeNodes(nullptr, { idea }));
    QMimeData data;
    QVERIFY(!Clip::writeNodes(&data, {}));
    // A list holding just a null pointer counts as nothing to write, like the empty list above.
    QVERIFY(!Clip::writeNodes(&data, { nullptr }));
    // The refused writes must not leave an empty entry of the clipboard type behind, or a paste
    // would seem possible.
    QVERIFY(!Clip::hasNodes(&data));
}

void TestNodeClipboard::writeFormsOneElementPerNode()
{
    LiveDocument document;
    const LinkedPair pair(document);
    // Two nodes are listed twice and "second" stands before "first", although the document got
    // "first" earlier. The five entries must give three elements.
    const QByteArray bytes = clipboardBytes({ pair.second, pair.first, pair.link, pair.second, pair.first });
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Nodes>"));
    QCOMPARE(topTags(bytes), QStringList({ "Text", "Text", "Link" }));
    QDomDocument dom;
    QVERIFY(dom.setContent(bytes));
    // The first element is "second", so the elements follow the order of the list passed in and
    // not the order in the document.
    QCOMPARE(dom.documentElement().firstChildElement().attribute(QStringLiteral("title")),
        QStringLiteral("second"));
}

void TestNodeClipboard::pasteGivesFreshIdsAndKeepsReferences()
{
    LiveDocument source;
    const LinkedPair copied(source);
    IdeaNode *first = copied.first;
    IdeaNode *second = copied.second;
    LinkNode *link = copied.link;
    const QScopedPointer<QMimeData> data(clipboardData(clipboardBytes({ first, second, link })));

    LiveDocument target;
    // The list starts with an unrelated pair. Were the read to append to it, the size checked
    // below would be 4 instead of 3.
    IdPairList pairs { { QUuid::createUuid(), QUuid::createUuid() } };
    QVERIFY(Clip::readNodes(data.data(), target.documentNode(), &pairs));

    const QVector<IdeaNode *> firsts = ideasTitled(target.documentNode(), QStringLiteral("first"));
    const QVector<IdeaNode *> seconds = ideasTitled(target.documentNode(), QStringLiteral("second"));
    QCOMPARE(firsts.size(), 1);
    QCOMPARE(seconds.size(), 1);
    // The pairs replace what the list held: one per pasted node, from the old id to the new one.
    QCOMPARE(pairs.size(), 3);
    QCOMPARE(pairs.translated(first->id()), firsts.first()->id());
    QCOMPARE(pairs.translated(second->id()), seconds.first()->id());
    QVERIFY(firsts.first()->id() != first->id());

    // The target is a new document, so the one link found must be the pasted one.
    const QVector<Node *> links = target.documentNode()->childrenOfType(Node::LinkNodeType);
    QCOMPARE(links.size(), 1);
    auto *pastedLink = static_cast<LinkNode *>(links.first());
    QCOMPARE(pastedLink->id(), pairs.translated(link->id()));
    // The ends are compared as pointers: the link must join the pasted ideas, which means its
    // stored ids were translated along with the ideas' own.
    QCOMPARE(pastedLink->fromIdea(), firsts.first());
    QCOMPARE(pastedLink->toIdea(), seconds.first());
    // The casts give the braced list a single element type, Node *, which the loop needs to deduce
    // it.
    for (const Node *node :
        { static_cast<Node *>(firsts.first()), static_cast<Node *>(seconds.first()), links.first() })
        QCOMPARE(node->state(), int(Node::Live));
}

void TestNodeClipboard::pastingTwiceMakesIndependentCopies()
{
    LiveDocument document;
    IdeaNode *idea = titledIdea(document, QStringLiteral("copied"));
    const QScopedPointer<QMimeData> data(clipboardData(clipboardBytes({ idea })));
    IdPairList once;
    IdPairList twice;
    // The paste goes into the document that still holds the original, so the old id is already in
    // use there. The same data object serves both reads.
    QVERIFY(Clip::readNodes(data.data(), document.documentNode(), &once));
    QVERIFY(Clip::readNodes(data.data(), document.documentNode(), &twice));
    const QVector<IdeaNode *> copies = ideasTitled(document.documentNode(), QStringLiteral("copied"));
    // The original and two copies.
    QCOMPARE(copies.size(), 3);
    QCOMPARE(once.size(), 1);
    QCOMPARE(twice.size(), 1);
    QCOMPARE(once.at(0).first, idea->id());
    QCOMPARE(twice.at(0).first, idea->id());
    // Both lists start from the same old id but must lead to different new ones, and neither read
    // may reuse the original's.
    QVERIFY(once.at(0).second != twice.at(0).second);
    QVERIFY(once.at(0).second != idea->id());
}

void TestNodeClipboard::parentAndChildPasteAsOneCopy()
{
    LiveDocument document;
    IdeaNode *parent = titledIdea(document, QStringLiteral("parent"));
    const QUuid childId = QUuid::createUuid();
    // The id is chosen here so that the written bytes can be searched for it below.
    parent->createChild(IdeaNode::typeCodeOf(IdeaNode::TextIdea), childId);
    Node *child = parent->childById(childId);
    QVERIFY(child);
    child->setTitle_p(QStringLiteral("child"));
    child->setState_p(Node::Live);

    // The child is written once, inside its parent.
    const QByteArray bytes = clipboardBytes({ child, parent, child });
    QCOMPARE(topTags(bytes), QStringList({ "Text" }));
    // Searching without braces finds the id whether or not the text has them. A child also written
    // on its own would make the count 2.
    QCOMPARE(bytes.count(childId.toString(QUuid::WithoutBraces).toLatin1()), 1);

    LiveDocument target;
    const QScopedPointer<QMimeData> data(clipboardData(bytes));
    QVERIFY(Clip::readNodes(data.data(), target.documentNode()));
    const QVector<IdeaNode *> parents = ideasTitled(target.documentNode(), QStringLiteral("parent"));
    QCOMPARE(parents.size(), 1);
    const QVector<IdeaNode *> children = ideasTitled(parents.first(), QStringLiteral("child"));
    QCOMPARE(children.size(), 1);
    // Fresh ids go to nodes at every level of the copy, not just to the top one.
    QVERIFY(children.first()->id() != childId);
    QCOMPARE(children.first()->state(), int(Node::Live));
}

// Only new nodes come from the clipboard: unknown elements, canvases, structural "node" elements and
// attributes of the grouping elements are not read.
void TestNodeClipboard::pasteOnlyAddsNodes()
{
    LiveDocument document;
    Node *target = document.documentNode();
    const QString targetTitle = target->title();
    const QUuid targetId = target->id();
    const QList<QUuid> before = childIds(target);
    // Unknown, Canvas and Node are dropped with everything inside them. The lower-case "nodes" is
    // a group: its title is ignored but its content is read, and "TEXT" shows that the case of a
    // tag doesn't matter. That leaves "grouped" and "kept".
    const QScopedPointer<QMimeData> data(clipboardData(
        "<?xml version=\"1.0\"?><Nodes title=\"renamed\" id=\"{11111111-2222-3333-4444-555555555555}\">"
        "<Unknown title=\"unknown\"><Text title=\"inside unknown\"/></Unknown>"
        "<Canvas title=\"canvas\"/>"
        "<Node title=\"document\"><Text title=\"into document\"/></Node>"
        "<nodes title=\"renamed again\"><TEXT title=\"grouped\"><canvas/></TEXT></nodes>"
        "<Text title=\"kept\"/></Nodes>"));
    IdPairList pairs;
    QVERIFY(Clip::readNodes(data.data(), target, &pairs));
    QCOMPARE(target->title(), targetTitle);
    QCOMPARE(target->id(), targetId);
    // Neither pasted idea has an id in the data, so there is no old id to pair with a new one. The
    // id on the root must not produce a pair either.
    QVERIFY(pairs.isEmpty());
    QStringList added;
    for (Node *child : target->childNodes()) {
        if (!before.contains(child->id())) {
            added.append(child->title());
            // The canvas inside "grouped" must be left out as well.
            QVERIFY(child->childNodes().isEmpty());
        }
    }
    QCOMPARE(added, QStringList({ "grouped", "kept" }));
    QCOMPARE(target->childrenOfType(Node::CanvasNodeType).size(), 1);
}

void TestNodeClipboard::textReadsWholeInAnyEncoding_data()
{
    // The reader takes the text in pieces: a character whose bytes a piece cuts, or a text in another
    // encoding (from another program), reads as the whole text does.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    // In UTF-8 this is 9000 characters of two bytes and 5000 of three, 33,000 bytes in all, so
    // that cuts between pieces can fall inside a character.
    const QString accents = QString(QChar(0xE9)).repeated(9000) + QString(QChar(0x4E2D)).repeated(5000);
    // Each character takes four bytes in UTF-8 and a surrogate pair in a QString, so this title is
    // 20,000 bytes and 10,000 QChars long.
    const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(5000);
    const auto utf8 = [](const QString &title) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Nodes><Text title=\"" + title.toUtf8()
            + "\"/></Nodes>";
    };
    QTest::newRow("two-byte characters across pieces") << utf8(accents) << accents;
    QTest::newRow("four-byte characters across pieces") << utf8(wide) << wide;
    // Here each character is the single byte E9, and a row of these isn't valid UTF-8. The title
    // can be read only by following the declared encoding.
    const QString latin = QString(QChar(0xE9)).repeated(20000);
    QTest::newRow("Latin-1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Nodes><Text title=\""
            + latin.toLatin1()
            + "\"/></Nodes>" << latin;
    QString utf16Text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Nodes><Text title=\"")
        + accents + QStringLiteral("\"/></Nodes>");
    // The length is given because these bytes are raw data, not text. The mark announces
    // little-endian order, which is what utf16() yields on a little-endian machine; the size is
    // doubled because each code unit has two bytes.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    QTest::newRow("UTF-16 with its mark") << utf16 << accents;
}

void TestNodeClipboard::textReadsWholeInAnyEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    LiveDocument document;
    Node *target = document.documentNode();
    const QScopedPointer<QMimeData> data(clipboardData(bytes));
    QVERIFY(Clip::readNodes(data.data(), target));
    // The whole title must match, so one character lost, doubled or replaced at a cut makes the
    // count 0.
    QCOMPARE(ideasTitled(target, title).size(), 1);
}

namespace {

// The text of the nodes a read added to `target`, their ids given back as the data had them: two
// reads of one text compare equal when they built the same nodes.
QByteArray pastedText(Node *target, const QList<QUuid> &before, const IdPairList &pairs)
{
    QVector<Node *> added;
    for (Node *child : target->childNodes()) {
        if (!before.contains(child->id()))
            added.append(child);
    }
    QByteArray text = clipboardBytes(added);
    // Each pair runs from old id to new id, and the replacement goes backwards. It covers the
    // whole text, so the ids by which links name their ends are restored too. Without it two reads
    // would always differ, as each gives fresh ids.
    for (const IdPairList::Pair &pair : pairs)
        text.replace(
            pair.second.toByteArray(QUuid::WithoutBraces), pair.first.toByteArray(QUuid::WithoutBraces));
    return text;
}

} // namespace

void TestNodeClipboard::aLargeTextReadInRunsPastesAsInOnePass_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");

    LiveDocument source;
    IdeaNode *parent = titledIdea(source, QStringLiteral("parent"));
    parent->setCentralIdea_p(0, true, true);
    QVector<Node *> copied { parent };
    // Despite the titles, the "children" are siblings of "parent", joined to it by links. This
    // gives 601 elements, and each link names the idea at the very start, so links late in the
    // text refer to a node far from their own run.
    for (int i = 0; i < 300; ++i) {
        IdeaNode *child = titledIdea(source, QStringLiteral("child %1").arg(i));
        copied.append(child);
        copied.append(LinkNode::addLinkBetween(source.documentNode(), 0, parent->id(), child->id()));
    }
    const QByteArray map = clipboardBytes(copied);
    QTest::newRow("a copied parent with its children") << map << true;

    // What a paste leaves out may stand in any run.
    const auto idOf = [](int i, int kind) {
        // The index and the kind fill the first two fields, so no two elements share an id. For
        // example, idOf(7, 3) gives {00000007-0003-0000-0000-000000000001}.
        return "id=\"" + QUuid(uint(i), ushort(kind), 0, 0, 0, 0, 0, 0, 0, 0, 1).toByteArray() + "\"";
    };
    QByteArray mixed = "<Nodes title=\"renamed\">";
    for (int i = 0; i < 400; ++i) {
        mixed += "<Text title=\"" + QByteArray::number(i) + "\" " + idOf(i, 1) + "><Text title=\"below\" "
            + idOf(i, 2) + "/></Text>";
        // True for 7, 57, 107 and so on up to 357, which spreads eight such groups over the text.
        if (i % 50 == 7)
            mixed += "<Canvas title=\"canvas\"/><Node title=\"document\"><Text title=\"into\"/></Node>"
                     "<nodes title=\"group\"><TEXT title=\"grouped\" "
                + idOf(i, 3) + "><canvas/></TEXT><Node/></nodes>";
    }
    mixed += "</Nodes>";
    QTest::newRow("left-out elements among the children") << mixed << true;

    const int middle = map.size() / 2;
    // The start of the first idea at or after the middle, so text inserted here falls between two
    // elements and not inside a tag.
    const int cut = map.indexOf("<Text", middle);
    // The added start tag has no end tag, so the mismatch shows only later, at the closing root
    // tag.
    QTest::newRow("broken in the middle") << QByteArray(map).insert(cut, "<Text>") << false;
    // Keeps three characters of the tag, so the text ends in "<Te".
    QTest::newRow("cut short in the middle") << map.left(cut + 3) << false;
    // The 4 steps over id=" to the value, and 38 is the length of a UUID with its braces. One id
    // comes from about a fifth of the way in and the other from about four fifths, far enough
    // apart that a check within a single run could miss the repeat.
    const int idAt = map.indexOf("id=\"", map.indexOf("<Text", map.size() / 5)) + 4;
    const QByteArray firstId = map.mid(idAt, 38);
    const int laterId = map.indexOf("id=\"", map.indexOf("<Text", 4 * map.size() / 5)) + 4;
    QTest::newRow("an id repeated in another run") << QByteArray(map).replace(laterId, 38, firstId) << false;
    QTest::newRow("nested too deep in a run") << QByteArray(map).insert(
        cut, "<Text>" + QByteArray("<x>").repeated(300) + QByteArray("</x>").repeated(300) + "</Text>")
                                              << false;
    QTest::newRow("a second top element after the runs") << map + "<Nodes/>" << false;
}

void TestNodeClipboard::aLargeTextReadInRunsPastesAsInOnePass()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    const QScopedPointer<QMimeData> data(clipboardData(bytes));
    // Both reads go into one document, so that what they take from it (the style's shape) is the same.
    LiveDocument document;
    Node *target = document.documentNode();
    QByteArray texts[2];
    for (int parted = 0; parted < 2; ++parted) {
        // The first pass sets a threshold no text reaches, the second one that any text reaches.
        Clip::setPartedReadFrom(parted ? 1 : std::numeric_limits<qint64>::max());
        // Taken anew in each pass, because the nodes of the first paste are still in the document
        // during the second.
        const QList<QUuid> before = childIds(target);
        const int steps = document.undoStack()->count();
        IdPairList pairs;
        QCOMPARE(Clip::readNodes(data.data(), target, &pairs), readable);
        if (!readable) {
            // A run that could be read by itself must not leave its nodes behind when another run
            // fails.
            QCOMPARE(childIds(target), before);
            QCOMPARE(document.undoStack()->count(), steps);
            continue;
        }
        // Read in runs at the same time when asked to, else in one pass.
        QCOMPARE(Clip::lastReadRuns() > 1, parted && QThread::idealThreadCount() > 1);
        texts[parted] = pastedText(target, before, pairs);
    }
    // The threshold would otherwise stay at 1 and split the small texts of later tests.
    Clip::setPartedReadFrom(1024 * 1024);
    // Two empty texts would compare equal below, so this first makes sure that a readable row did
    // paste something.
    QVERIFY(readable == !texts[0].isEmpty());
    QCOMPARE(texts[1], texts[0]);
}

void TestNodeClipboard::malformedDataLeavesTargetUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray id = "id=\"{11111111-2222-3333-4444-555555555555}\"";
    // Seventy ideas inside one another, each properly closed, so the depth is the reason for
    // refusal and not the syntax.
    QByteArray deepNodes;
    for (int i = 0; i < 70; ++i)
        deepNodes += "<Text>";
    for (int i = 0; i < 70; ++i)
        deepNodes += "</Text>";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not well-formed") << QByteArray("<Nodes><Text title=\"a\"></Nodes>");
    QTest::newRow("cut short") << QByteArray("<Nodes><Text title=\"a\"/><Text title=\"b\"");
    QTest::newRow("text after the root") << QByteArray("<Nodes><Text/></Nodes><Text/>");
    // The document is well-formed and the entity small; declaring one is enough for refusal.
    QTest::newRow("entity declaration")
        << QByteArray("<!DOCTYPE Nodes [<!ENTITY a \"aaaaaaaa\">]><Nodes><Text title=\"&a;&a;\"/></Nodes>");
    QTest::newRow("another root") << QByteArray("<Velto><Text title=\"a\"/></Velto>");
    QTest::newRow("repeated id") << ("<Nodes><Text title=\"a\" " + id + "/><Text title=\"b\" " + id
        + "/></Nodes>");
    QTest::newRow("id repeated below another idea") << ("<Nodes><Text title=\"a\" " + id
        + "/><Text title=\"b\"><Text title=\"c\" " + id + "/></Text></Nodes>");
    // The ids differ as text but name the same UUID, and stand on elements of different kinds, so
    // ids must be compared by value across all nodes.
    QTest::newRow("id repeated without braces") << ("<Nodes><Text title=\"a\" " + id
        + "/><Link id=\"11111111-2222-3333-4444-555555555555\"/></Nodes>");
    QTest::newRow("nodes nested too deep") << "<Nodes>" + deepNodes + "</Nodes>";
    // Elements that a paste would leave out still count towards the depth.
    QTest::newRow("elements nested too deep") << "<Nodes><Text>" + QByteArray("<x>").repeated(300)
            + QByteArray("</x>").repeated(300) + "</Text></Nodes>";
    // A "Node" directly below the root is skipped, as pasteOnlyAddsNodes shows, but inside a new
    // idea it makes the whole read fail. The good idea before it must not be added either.
    QTest::newRow("structural node below a new one")
        << QByteArray("<Nodes><Text title=\"a\"/><Text><Node title=\"resources\"/></Text></Nodes>");
}

void TestNodeClipboard::malformedDataLeavesTargetUnchanged()
{
    QFETCH(QByteArray, bytes);
    LiveDocument document;
    titledIdea(document, QStringLiteral("existing"));
    Node *target = document.documentNode();
    const QList<QUuid> before = childIds(target);
    const int operations = document.undoStack()->count();
    const QScopedPointer<QMimeData> data(clipboardData(bytes));
    // A successful read replaces the list, so finding this pair afterwards shows that a failed one
    // leaves the caller's list alone.
    const IdPairList::Pair sentinel { QUuid::createUuid(), QUuid::createUuid() };
    IdPairList pairs { sentinel };

    QVERIFY(!Clip::readNodes(data.data(), target, &pairs));
    QCOMPARE(childIds(target), before);
    // A failed read must not leave an undo step, not even one that adds and removes the same
    // nodes.
    QCOMPARE(document.undoStack()->count(), operations);
    QCOMPARE(pairs.size(), 1);
    QCOMPARE(pairs.at(0), sentinel);
}

void TestNodeClipboard::oversizedDataIsRefused()
{
    LiveDocument document;
    Node *target = document.documentNode();
    const QList<QUuid> before = childIds(target);

    QByteArray tooLong("<Nodes><Text title=\"a\"/></Nodes>");
    // Spaces after the root are legal XML, so this pads a valid text to exactly one byte over the
    // limit and leaves its size as the reason for refusal.
    tooLong.append(QByteArray(Clip::maxBytes + 1 - tooLong.size(), ' '));
    QScopedPointer<QMimeData> data(clipboardData(tooLong));
    QVERIFY(!Clip::readNodes(data.data(), target));
    // QByteArray shares its buffer between copies, so both holders let go of the big text before
    // the next one is built.
    tooLong.clear();
    data.reset();

    // With the root this is one element more than maxElements. The x elements would never be
    // pasted, yet they count.
    const QByteArray tooMany = "<Nodes>"
        + QByteArray("<x/>").repeated(Velto::Persistence::NativeFileLimits::maxElements) + "</Nodes>";
    data.reset(clipboardData(tooMany));
    QVERIFY(!Clip::readNodes(data.data(), target));
    QCOMPARE(childIds(target), before);
}

void TestNodeClipboard::pasteIsUndone()
{
    LiveDocument document;
    IdeaNode *idea = titledIdea(document, QStringLiteral("copied"));
    const QScopedPointer<QMimeData> data(clipboardData(clipboardBytes({ idea })));
    QVERIFY(Clip::readNodes(data.data(), document.documentNode()));
    QCOMPARE(ideasTitled(document.documentNode(), QStringLiteral("copied")).size(), 2);
    // Undoing everything must remove the copy and keep the original with its title, which relies
    // on titledIdea putting nothing on the undo stack that would take them back.
    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    QCOMPARE(ideasTitled(document.documentNode(), QStringLiteral("copied")).size(), 1);
}

// Ideas copied together mostly share their dates; each keeps its own.
void TestNodeClipboard::pastedIdeasKeepTheirDates()
{
    // "a" and "b" share a modification date and "c" has another, so a date carried over from the
    // idea before would show up in "c". The added date stands on "b" alone.
    const QByteArray bytes
        = "<Nodes>"
          "<Text title=\"a\" datemodified=\"2024-03-01T10:00:00\"/>"
          "<Text title=\"b\" datemodified=\"2024-03-01T10:00:00\" dateadded=\"2020-01-02T03:04:05\"/>"
          "<Text title=\"c\" datemodified=\"2025-12-31T23:59:59\"/>"
          "</Nodes>";
    LiveDocument document;
    const QScopedPointer<QMimeData> data(clipboardData(bytes));
    QVERIFY(Clip::readNodes(data.data(), document.documentNode()));
    // Gives null unless exactly one idea has the title. The loop below checks for that first,
    // since QVERIFY ends the test before the comparisons use the pointers.
    const auto pasted = [&](const char *title) {
        const QVector<IdeaNode *> ideas = ideasTitled(document.documentNode(), QString::fromLatin1(title));
        return ideas.size() == 1 ? ideas.first() : nullptr;
    };
    for (const char *title : { "a", "b", "c" })
        QVERIFY(pasted(title));
    // The dates in the data have no time zone, so they are compared with QDateTime values in local
    // time.
    const QDateTime first(QDate(2024, 3, 1), QTime(10, 0));
    QCOMPARE(pasted("a")->dateModified(), first);
    QCOMPARE(pasted("b")->dateModified(), first);
    QCOMPARE(pasted("b")->dateAdded(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(pasted("c")->dateModified(), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
}

// The class with Q_OBJECT is defined in a source file, so its moc code has to be included here,
// after the class.
DOCUMENT_TEST_MAIN(TestNodeClipboard)

#include "tst_nodeclipboard.moc"
