/*
 * Saves documents through an exporter and checks the bytes written, the document read back from
 * them, or both. A test builds nodes in a LiveDocument, gets the file's bytes from writtenBytes,
 * looks at the XML by node id with attributesOf or contentOf, then calls readBack and finds the
 * nodes again with findIn. Ids serve only within the document that wrote the bytes, so a node to
 * be found after reading needs a title of its own before the save. Several tests save what they
 * have read once more, to catch values that change from one save to the next. Temporary files go
 * below s_tmpRoot, which main hands to the sandbox runner and initTestCase puts in the
 * environment.
 */
#include "document/core/canvasnode.h"
#include "document/core/layerednode.h"
#include "document/core/rootnode.h"
#include "document/core/shapenode.h"
#include "document/livedocument.h"
#include "foundation/settingssandbox.h"
#include "foundation/text/valuetext.h"
#include "io/export/docexporter.h"
#include "io/iofactory.h"
#include "references/model/bibutils.h"
#include "shapes/shapeimage.h"
#include "shapes/shapepolygon.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablexml.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Persistence;
using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::Document::Node;

namespace {

// Has to be filled before initTestCase runs, since that is where its value is copied into TMPDIR.
QByteArray s_tmpRoot;

// How a test wants its file written: { 1, false, 1 } means exporter type 1, a single layer, and
// that layer is number 1. The defaults write the layer lists as well.
struct WriteOptions
{
    // Passed to createExporter as it is. The tests use 1 for a plain document, and 3 and 4 for the
    // two kinds that carry settings.
    int type = 1;
    bool allLayers = true;
    int layer = 0;
};

// Exports into a temporary directory and returns the file's content. An empty array stands for
// failure, either because there is no exporter for the type or because the file can't be opened
// afterwards. The directory is removed on return, so the bytes are read before that.
QByteArray writtenBytes(DocumentObj &document, const WriteOptions &options = WriteOptions())
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.vtd"));
    const std::unique_ptr<DocExporter> exporter(createExporter(options.type, dir.path()));
    if (!exporter)
        return {};
    // The layer choice has to be set before exportFile, which takes only the path and the
    // document.
    exporter->setAllLayers(options.allLayers);
    exporter->setLayer(options.layer);
    exporter->exportFile(path, &document);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the external xmllint program, which must be on the PATH, to have a second parser judge
// whether the bytes are well formed. The output is set only if the program ran to its end; on the
// earlier failures it keeps what the caller had in it.
bool passesXmllint(const QByteArray &bytes, QString *output)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.vtd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    // Closing flushes the buffered bytes, so that the other process sees the whole file.
    file.close();
    QProcess process;
    process.start(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path });
    // Waits up to 30 seconds. This is false too when the program could not be started.
    if (!process.waitForFinished(30000))
        return false;
    *output = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The attributes of the element whose "id" is the id, in written order.
QXmlStreamAttributes attributesOf(const QByteArray &bytes, const QUuid &id)
{
    QXmlStreamReader reader(bytes);
    const QString wanted = Velto::UIUtil::uuidToString(id);
    // A syntax error also makes atEnd() true, so broken XML ends the loop and gives an empty list,
    // just as an unknown id does.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement
            && reader.attributes().value(QStringLiteral("id")) == wanted)
            return reader.attributes();
    }
    return {};
}

QStringList namesOf(const QXmlStreamAttributes &attributes)
{
    QStringList names;
    for (const QXmlStreamAttribute &attribute : attributes)
        names.append(attribute.name().toString());
    return names;
}

// The child element names of the element with the id, in order.
QStringList contentOf(const QByteArray &bytes, const QUuid &id)
{
    QDomDocument dom;
    dom.setContent(bytes);
    const QString wanted = Velto::UIUtil::uuidToString(id);
    // A queue of elements still to visit: taking from the front and appending children at the back
    // searches the tree level by level. An element without children and an id that isn't found
    // both give an empty list.
    QList<QDomElement> open { dom.documentElement() };
    while (!open.isEmpty()) {
        const QDomElement element = open.takeFirst();
        if (element.attribute(QStringLiteral("id")) == wanted) {
            QStringList names;
            for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                names.append(c.tagName());
            return names;
        }
        for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            open.append(c);
    }
    return {};
}

// The reader gives every node a new id: nodes read back are found by their titles.
Node *findIn(Node *node, const QString &title)
{
    if (!node)
        return nullptr;
    if (node->title() == title)
        return node;
    // Depth first, a node before its children, so with equal titles the first one in tree order
    // wins. A null node is accepted and finds nothing, which lets callers pass a root without
    // checking it.
    const QVector<Node *> children = node->childNodes();
    for (Node *child : children) {
        if (Node *found = findIn(child, title))
            return found;
    }
    return nullptr;
}

// Returns the node in its own type, so that a node can be created, titled and assigned in one
// expression.
template <class T> T *titled(T *node, const QString &title)
{
    node->setTitle_p(title);
    return node;
}

// The document read back from the bytes by the document's own reader.
std::unique_ptr<DocumentObj> readBack(const QByteArray &bytes, bool readLayers)
{
    QDomDocument dom;
    if (!dom.setContent(bytes))
        return nullptr;
    // The caller owns the document, and nodes found in it are to be used only while it lives.
    // Bytes that don't parse as XML give null instead of an empty document.
    auto document = std::make_unique<DocumentObj>();
    document->readXml(dom, 0, readLayers ? 1 : 0, 0);
    return document;
}

} // namespace

class TestNativeNodes : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before the first test function. QTemporaryDir takes its place from TMPDIR
    // on Unix, so the directories made by writtenBytes and passesXmllint land below the sandbox
    // root.
    void initTestCase() { qputenv("TMPDIR", s_tmpRoot); }

    void freshIdeaWritesOnlyItsPlace();
    void centralIdeaHasNoPriorityOrLevel();
    void singleLayerFileHasNoLayerLists();
    void ideaAndLinkValuesReadBack();
    void linksKeepTheirEndsInOrder();
    void rarelySetValuesAreHeldOnlyOnceSet();
    void tableOfContentsMarkSurvivesSaves_data();
    void tableOfContentsMarkSurvivesSaves();
    void shapeNamesAreNotEscapedTwice();
    void tipComesBeforeText();
    void tableIdeaWritesItsStoredTable();
    void aReadPictureIsSavedWithoutBeingDecoded();
    void tableBeyondTheGridSavesAndReopens();
    void refusedTableIsSavedAsStoredEvenWhenOpened();
    void listFieldUsesComplexForm();
    void templateCarriesItsSettings();
    void canvasLayerImagesReadBack();
    void writtenLayerGivesTheSingleValues();
    void userShapesReadBack_data();
    void userShapesReadBack();
};

// Compares the whole list of attribute names in written order, so an extra attribute, such as a
// value written although nobody set it, fails as surely as a missing one.
void TestNativeNodes::freshIdeaWritesOnlyItsPlace()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    const QByteArray bytes = writtenBytes(document, { 1, false, 0 });
    const QXmlStreamAttributes attributes = attributesOf(bytes, idea->id());
    QStringList expected { "id", "title", "shapenodeid", "x", "y", "z", "matrix" };
    // A shape name is written only when there is one; index 2 puts it after "title" and before
    // "shapenodeid".
    if (!idea->shapeName().isEmpty())
        expected.insert(2, QStringLiteral("shapeid"));
    QCOMPARE(namesOf(attributes), expected);
    QCOMPARE(attributes.value("matrix"), QStringLiteral("100 0 0 100"));
    QString lint;
    QVERIFY2(passesXmllint(bytes, &lint), qPrintable(lint));

    // The identity matrix has a short form, the word "id", in place of four numbers.
    idea->setWMatrix_p(QMatrix());
    QCOMPARE(attributesOf(writtenBytes(document, { 1, false, 0 }), idea->id()).value("matrix"),
        QStringLiteral("id"));
}

void TestNativeNodes::centralIdeaHasNoPriorityOrLevel()
{
    LiveDocument document;
    IdeaNode *centre = document.addIdea();
    // The idea is made central first and given a priority and a level afterwards, so the save has
    // to leave these out even though they were set on it.
    centre->setCentralIdea_p(0, true, true);
    centre->setPriority_p(0, 4);
    centre->setLevel_p(0, 3);
    const QXmlStreamAttributes attributes = attributesOf(writtenBytes(document), centre->id());
    // This also proves that the element was found. The two absence checks below would hold for an
    // empty attribute list as well.
    QCOMPARE(attributes.value("iscentralidea"), QStringLiteral("1"));
    QVERIFY(!attributes.hasAttribute("priority"));
    QVERIFY(!attributes.hasAttribute("level"));
}

void TestNativeNodes::singleLayerFileHasNoLayerLists()
{
    LiveDocument document;
    IdeaNode *centre = document.addIdea();
    document.addChildren(centre, { 4873, 4873 });
    // The same document is written both ways. The second pass shows that the lists do exist when
    // asked for, without which the first would prove little.
    for (const bool allLayers : { false, true }) {
        QXmlStreamReader reader(writtenBytes(document, { 1, allLayers, 0 }));
        QStringList listNames;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                const QString name = attribute.name().toString();
                // The per-layer lists are recognised by a name ending in "v", as in "rectv" or
                // "xyzv"; "layernames" doesn't fit that pattern and is compared by itself. A new
                // attribute of a single layer whose name ends in "v" would therefore fail this
                // test.
                if (name.endsWith(QLatin1Char('v')) || name == QLatin1String("layernames"))
                    listNames.append(name);
            }
        }
        // A parse error ends the loop early with a short list, which would look like a file
        // without lists.
        QVERIFY(!reader.hasError());
        if (allLayers) {
            for (const char *name : { "layernames", "rectv", "xyzv", "neighboursv", "visiblev" })
                QVERIFY2(listNames.contains(QLatin1String(name)), name);
        } else {
            QVERIFY2(listNames.isEmpty(), qPrintable(listNames.join(' ')));
        }
    }
}

void TestNativeNodes::ideaAndLinkValuesReadBack()
{
    // Sets values on one idea and its link, saves a single layer, and compares the values read
    // back with the literals set here. The parent and child get different titles so that findIn
    // can tell them apart.
    LiveDocument document;
    IdeaNode *centre = titled(document.addIdea(), QStringLiteral("centre"));
    centre->setCentralIdea_p(0, true, true);
    IdeaNode *idea = titled(document.addChildren(centre, { 4873 }).first(), QStringLiteral("child"));
    idea->setFillStyle_p(12);
    idea->setLineWidth_p(7);
    idea->setLineColor_p(QColor(Qt::red));
    idea->setFillColor_p(QColor(Qt::transparent));
    idea->setAutomaticFillColor_p(false);
    idea->setCollapsed_p(0, true);
    idea->setIsLocked_p(true);
    idea->setTaskDone_p(true);
    idea->setStatus_p(3);
    idea->setExamPoints_p(5);
    idea->setSubtreeLayout_p(0, 3);
    idea->setTitleLocation_p(2);
    idea->setPosition_p(0, Velto::UIUtil::Vec2D(12.5, -3), false, false);
    idea->setPrintSize_p(QSize(30, 20));
    QFont font(QStringLiteral("Serif"), 13);
    font.setItalic(true);
    idea->setFont_p(font);
    LinkNode *link = nullptr;
    for (Node *child : document.documentNode()->childNodes()) {
        // The assignment in the condition is meant: a child that isn't a link gives null and the
        // search goes on, while the first link ends it. With no link at all the variable ends as
        // null and the check below stops the test.
        if ((link = LinkNode::toLinkNode(child)))
            break;
    }
    QVERIFY(link);
    // The link was made by addChildren and needs a title before the save, or it could not be found
    // in the document read back.
    titled(link, QStringLiteral("link"));
    link->setDirection_p(3);
    link->setArrowStyle_p(2);
    link->setIsReference_p(true);

    const QByteArray bytes = writtenBytes(document, { 1, false, 0 });
    QString lint;
    QVERIFY2(passesXmllint(bytes, &lint), qPrintable(lint));
    const std::unique_ptr<DocumentObj> read = readBack(bytes, false);
    QVERIFY(read);
    auto *back = IdeaNode::toIdeaNode(findIn(read->rootNode(), idea->title()));
    QVERIFY(back);
    QCOMPARE(back->fillStyle(), 12);
    QCOMPARE(back->lineWidth(), 7);
    QCOMPARE(back->lineColor(), QColor(Qt::red));
    QCOMPARE(back->fillColor(), QColor(Qt::transparent));
    QVERIFY(!back->useAutomaticFillColor());
    QVERIFY(back->isCollapsed(0));
    QVERIFY(back->isLocked());
    QVERIFY(back->taskDone());
    QCOMPARE(back->status(), 3);
    QCOMPARE(back->examPoints(), 5);
    QCOMPARE(back->subtreeLayout(0), 3);
    QCOMPARE(back->titleLocation(), 2);
    QCOMPARE(back->xy(0).x, 12.5);
    QCOMPARE(back->xy(0).y, -3.0);
    QCOMPARE(back->printSize(), QSize(30, 20));
    QCOMPARE(back->font(), font);
    // These were not set above, so the live idea is the reference. Neighbours are compared by
    // number only, because the ids themselves are new after reading.
    QCOMPARE(back->wMatrix(), idea->wMatrix());
    QCOMPARE(back->priority(0), idea->priority(0));
    QCOMPARE(back->level(0), idea->level(0));
    QCOMPARE(back->neighbourIds(0).size(), idea->neighbourIds(0).size());
    auto *centreBack = IdeaNode::toIdeaNode(findIn(read->rootNode(), centre->title()));
    QVERIFY(centreBack && centreBack->isCentralIdea(0));

    auto *linkBack = LinkNode::toLinkNode(findIn(read->rootNode(), link->title()));
    QVERIFY(linkBack);
    QCOMPARE(linkBack->direction(), 3);
    QCOMPARE(linkBack->arrowStyle(), 2);
    QVERIFY(linkBack->isReference());
}

// A link's ends are its direction (its arrow points from the first to the second): a link drawn from an
// idea to one written before it keeps that order once read back.
void TestNativeNodes::linksKeepTheirEndsInOrder()
{
    LiveDocument document;
    IdeaNode *centre = titled(document.addIdea(), QStringLiteral("centre"));
    centre->setCentralIdea_p(0, true, true);
    const QList<IdeaNode *> children = document.addChildren(centre, { 4873, 4873 });
    titled(children.at(0), QStringLiteral("first"));
    titled(children.at(1), QStringLiteral("second"));
    // The first id is the link's start. Passing the second child first makes the link run against
    // the order in which the children were added, so a reader that sorted the ends by position
    // would turn it round.
    LinkNode *back
        = LinkNode::addLinkBetween(document.documentNode(), 0, children.at(1)->id(), children.at(0)->id());
    QVERIFY(back);
    titled(back, QStringLiteral("back"));
    back->setDirection_p(3);
    QCOMPARE(back->fromIdea(), children.at(1));

    const std::unique_ptr<DocumentObj> read = readBack(writtenBytes(document), false);
    QVERIFY(read);
    QStringList ends;
    for (Node *node : read->documentNode()->childrenOfType(Node::LinkNodeType)) {
        const LinkNode *link = LinkNode::toLinkNode(node);
        ends << QStringLiteral("%1: %2 -> %3")
                    .arg(link->title(), link->fromIdea()->title(), link->toIdea()->title());
    }
    // Sorting makes the comparison independent of the order of the links in the file. The two
    // links made by addChildren have no title, so their lines start with the colon, which sorts
    // before the "b" of "back".
    ends.sort();
    QCOMPARE(ends, QStringList({ ": centre -> first", ": centre -> second", "back: second -> first" }));
}

// Status, exam points and the other rarely set values live in a record an idea makes at the first
// write: a read map of plain ideas holds none, and a set value survives undo, copy, save and read.
void TestNativeNodes::rarelySetValuesAreHeldOnlyOnceSet()
{
    LiveDocument document;
    IdeaNode *plain = titled(document.addIdea(), QStringLiteral("plain"));
    IdeaNode *marked = titled(document.addIdea(), QStringLiteral("marked"));
    IdeaNode *copy = titled(document.addIdea(), QStringLiteral("copy"));
    // The ideas are saved before anything but their titles is set, which makes this the document
    // of plain ideas.
    const std::unique_ptr<DocumentObj> fresh = readBack(writtenBytes(document), true);
    QVERIFY(fresh);
    const QVector<Node *> readIdeas = fresh->documentNode()->childrenOfType(Node::IdeaNodeType);
    QCOMPARE(readIdeas.size(), 3);
    for (Node *node : readIdeas) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(node);
        QVERIFY(!idea->holdsRareFields());
        // The getters have to answer with defaults when there is no record behind them.
        QCOMPARE(idea->status(), 0);
        QCOMPARE(idea->examPoints(), 0);
        QCOMPARE(idea->vx(), 0.0);
        QCOMPARE(idea->pageNumber(), 0);
    }
    // Writing a default value makes nothing.
    plain->setStatus(0);
    plain->setPageNumber(0);
    plain->setPageBreakCount(0);
    QVERIFY(!plain->holdsRareFields());

    // Leaves the status change as the step that undo takes back, instead of the creation of the
    // ideas.
    document.undoStack()->clear();
    marked->setStatus(2);
    QVERIFY(marked->holdsRareFields());
    QCOMPARE(marked->status(), 2);
    // The qualified names call UndoStack's own undo and redo directly, without virtual dispatch to
    // an override in a derived class.
    document.undoStack()->Velto::OpMan::UndoStack::undo();
    QCOMPARE(marked->status(), 0);
    document.undoStack()->Velto::OpMan::UndoStack::redo();
    QCOMPARE(marked->status(), 2);
    marked->setExamPoints(4);
    marked->setVxy(1.5, -2);
    marked->setPageNumber(7);
    QCOMPARE(marked->pageNumber(), 7);

    copy->copyAttributesFrom(marked);
    // The title is set again after copying, so that the search by title below works whether or not
    // the copied attributes include it.
    titled(copy, QStringLiteral("copy"));
    QCOMPARE(copy->status(), 2);
    QCOMPARE(copy->examPoints(), 4);
    QCOMPARE(copy->vx(), 1.5);
    QCOMPARE(copy->vy(), -2.0);
    // Marking and copying one idea must not give a record to another.
    QVERIFY(!plain->holdsRareFields());

    const std::unique_ptr<DocumentObj> read = readBack(writtenBytes(document), true);
    QVERIFY(read);
    for (const QString &title : { QStringLiteral("marked"), QStringLiteral("copy") }) {
        auto *back = IdeaNode::toIdeaNode(findIn(read->rootNode(), title));
        QVERIFY(back);
        QCOMPARE(back->status(), 2);
        QCOMPARE(back->examPoints(), 4);
    }
    auto *plainBack = IdeaNode::toIdeaNode(findIn(read->rootNode(), plain->title()));
    QVERIFY(plainBack && !plainBack->holdsRareFields());
}

void TestNativeNodes::tableOfContentsMarkSurvivesSaves_data()
{
    // The two flags are independent, so the four rows cover their full set of combinations.
    QTest::addColumn<bool>("separateTitle");
    QTest::addColumn<bool>("inToc");
    QTest::newRow("marked") << true << true;
    QTest::newRow("not marked") << true << false;
    QTest::newRow("marked, no separate title") << false << true;
    QTest::newRow("neither") << false << false;
}

void TestNativeNodes::tableOfContentsMarkSurvivesSaves()
{
    QFETCH(bool, separateTitle);
    QFETCH(bool, inToc);
    LiveDocument document;
    IdeaNode *idea = titled(document.addIdea(), QStringLiteral("marked"));
    idea->setHasSeparateTitle_p(separateTitle);
    idea->setShowInTOC_p(inToc);
    const QByteArray bytes = writtenBytes(document, { 1, false, 0 });
    const QXmlStreamAttributes attributes = attributesOf(bytes, idea->id());
    // Both flags are written only when they are off. In the row "not marked", "showintoc" is
    // present and "hasseparatetitle" is missing. A missing attribute must therefore be read as
    // true, which the loop below checks.
    QCOMPARE(attributes.hasAttribute("showintoc"), !inToc);
    QCOMPARE(attributes.hasAttribute("hasseparatetitle"), !separateTitle);

    std::unique_ptr<DocumentObj> read = readBack(bytes, false);
    for (int save = 0; save < 2; ++save) {
        // The idea is looked up anew in each pass, since the assignment at the end of the loop
        // destroys the document that the previous pointer belonged to.
        auto *back = IdeaNode::toIdeaNode(findIn(read->rootNode(), idea->title()));
        QVERIFY(back);
        QCOMPARE(back->showInTOC(), inToc);
        QCOMPARE(back->hasSeparateTitle(), separateTitle);
        read = readBack(writtenBytes(*read, { 1, false, 0 }), false);
    }
}

void TestNativeNodes::shapeNamesAreNotEscapedTwice()
{
    LiveDocument document;
    IdeaNode *idea = titled(document.addIdea(), QStringLiteral("shaped"));
    const QString name = QStringLiteral("Salt & <pepper> \"one\"");
    idea->setShapeName_p(name);
    QByteArray bytes = writtenBytes(document);
    // One round of escaping turns "&" into "&amp;"; a second would give "&amp;amp;".
    QVERIFY(bytes.contains("shapeid=\"Salt &amp; &lt;pepper&gt; &quot;one&quot;\""));
    // Each pass reads what the one before it wrote, so a name that gained escapes with every save
    // would differ by the second pass.
    for (int save = 0; save < 3; ++save) {
        const std::unique_ptr<DocumentObj> read = readBack(bytes, true);
        auto *back = IdeaNode::toIdeaNode(findIn(read->rootNode(), idea->title()));
        QVERIFY(back);
        QCOMPARE(back->shapeName(), name);
        bytes = writtenBytes(*read);
    }
}

void TestNativeNodes::tipComesBeforeText()
{
    LiveDocument document;
    IdeaNode *empty = document.addIdea();
    IdeaNode *idea = titled(document.addIdea(), QStringLiteral("tipped"));
    // The tip holds markup and "]]>", the mark that ends a CDATA section in XML, so it comes back
    // whole only if the writer deals with that mark inside the text.
    idea->setTip_p(QStringLiteral("<b>tip</b> ]]> end"));
    idea->setText_p(QStringLiteral("<p>text</p>"));
    const QByteArray bytes = writtenBytes(document);
    QVERIFY(contentOf(bytes, empty->id()).isEmpty());
    QCOMPARE(contentOf(bytes, idea->id()), (QStringList { "RTFTip", "RTFText" }));
    const std::unique_ptr<DocumentObj> read = readBack(bytes, true);
    auto *back = IdeaNode::toIdeaNode(findIn(read->rootNode(), idea->title()));
    QVERIFY(back);
    QCOMPARE(back->tip(), idea->tip());
    // Only the words are looked for here, not the same markup, while the tip has to come back
    // exactly.
    QVERIFY(back->text().contains(QStringLiteral("text")));
}

void TestNativeNodes::tableIdeaWritesItsStoredTable()
{
    LiveDocument document;
    IdeaNode *table = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TableIdea));
    QVERIFY(table);
    titled(table, QStringLiteral("table"));
    QCOMPARE(contentOf(writtenBytes(document), table->id()), QStringList { "SpreadSheet" });

    // What was stored comes back through a reader and is written again the same.
    const QByteArray once = writtenBytes(document);
    std::unique_ptr<DocumentObj> read = readBack(once, true);
    auto *back = IdeaNode::toIdeaNode(findIn(read->rootNode(), table->title()));
    QVERIFY(back);
    // The table arrives as text. The check of existingTable() below shows that reading the
    // document has not yet built a Table from it.
    QVERIFY(back->tableXML().startsWith(QStringLiteral("<SpreadSheet")));

    // The stored table is read on the first save and kept, as an export keeps it; the second save
    // writes the kept table without reading the stored text again. Neither changes the idea.
    QVERIFY(!back->existingTable());
    const QDateTime modified = back->dateModified();
    const QByteArray first = writtenBytes(*read);
    QCOMPARE(contentOf(first, back->id()), QStringList { "SpreadSheet" });
    const Velto::TableLib::Table *kept = back->existingTable();
    QVERIFY(kept);
    QCOMPARE(writtenBytes(*read), first);
    // Comparing the pointers shows that the second save used the very same Table object, which
    // equal bytes alone would not prove.
    QCOMPARE(back->existingTable(), kept);
    QCOMPARE(back->dateModified(), modified);
}

// A picture read from a file waits in its bytes until it is shown; a save writes those bytes back
// rather than decoding the picture, which would keep its pixels in memory after the save.
void TestNativeNodes::aReadPictureIsSavedWithoutBeingDecoded()
{
    LiveDocument document;
    IdeaNode *picture = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ImageIdea));
    QVERIFY(picture);
    titled(picture, QStringLiteral("picture"));
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(qRgba(10, 120, 200, 255));
    // A half transparent pixel of another colour makes the comparison notice lost alpha, moved
    // pixels and lossy encoding, which a plain fill could hide.
    image.setPixel(5, 7, qRgba(255, 0, 0, 128));
    picture->setImage_p(image);
    const QByteArray once = writtenBytes(document);

    std::unique_ptr<DocumentObj> read = readBack(once, true);
    auto *back = IdeaNode::toIdeaNode(findIn(read->rootNode(), picture->title()));
    QVERIFY(back);
    // A valid pending size means that the picture is still undecoded. It is asked for again after
    // the save, and image() must not be called in between, because that call decodes the picture.
    QCOMPARE(back->pendingImageSize(), QSize(40, 30));
    const QByteArray twice = writtenBytes(*read);
    QCOMPARE(back->pendingImageSize(), QSize(40, 30));
    QCOMPARE(contentOf(twice, back->id()), contentOf(once, picture->id()));

    // The bytes written are the picture's: it reads back whole, and a shown picture is written anew.
    std::unique_ptr<DocumentObj> again = readBack(twice, true);
    auto *third = IdeaNode::toIdeaNode(findIn(again->rootNode(), picture->title()));
    QVERIFY(third);
    // The conversion brings both sides to one pixel format, since the decoder may choose another.
    // Calling image() here is also what ends the pending state checked next.
    QCOMPARE(third->image().convertToFormat(QImage::Format_ARGB32), image);
    QVERIFY(!third->pendingImageSize().isValid());
    // The picture in "again" is now decoded, so this save has to encode its pixels instead of
    // passing on stored bytes.
    const std::unique_ptr<DocumentObj> fourth = readBack(writtenBytes(*again), true);
    auto *last = IdeaNode::toIdeaNode(findIn(fourth->rootNode(), picture->title()));
    QVERIFY(last);
    QCOMPARE(last->image().convertToFormat(QImage::Format_ARGB32), image);
}

void TestNativeNodes::tableBeyondTheGridSavesAndReopens()
{
    // A stored table with cells beyond the largest grid: such a file opened, but its save failed.
    QFile fixture(QStringLiteral(VELTO_TEST_DATA_DIR "/tables/regressions/pastlimit.xml"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    LiveDocument document;
    IdeaNode *table = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TableIdea));
    titled(table, QStringLiteral("far table"));
    table->setTableXML(QString::fromUtf8(fixture.readAll()));
    const QByteArray once = writtenBytes(document);
    QCOMPARE(contentOf(once, table->id()), QStringList { "SpreadSheet" });
    std::unique_ptr<DocumentObj> read = readBack(once, true);
    auto *back = IdeaNode::toIdeaNode(findIn(read->rootNode(), table->title()));
    QVERIFY(back);
    const Velto::TableLib::TableCell *kept = back->table()->cellAt(1, 1);
    QVERIFY(kept);
    QCOMPARE(kept->displayText(), QStringLiteral("kept"));
    // What lay beyond the grid is dropped and the cell inside it stays, so one cell is left.
    QCOMPARE(back->table()->cells().size(), 1);
    // The open table is written as it is.
    QCOMPARE(contentOf(writtenBytes(*read), back->id()), QStringList { "SpreadSheet" });
}

void TestNativeNodes::refusedTableIsSavedAsStoredEvenWhenOpened()
{
    // A stored table over the cell budget opens as an empty stand-in; saving must not write that
    // stand-in over the user's table.
    QString stored = QStringLiteral("<SpreadSheet size=\"1,1\"><Cells>");
    // The loop includes its upper bound and so writes maxTableCells + 1 cells, one over the
    // budget. They share the place A1 in a table of size 1,1, so it is the number of stored cells
    // that counts, not the places they fill.
    for (int i = 0; i <= Velto::TableLib::maxTableCells; ++i)
        stored += QStringLiteral("<Cell coords=\"A1\"/>");
    stored += QStringLiteral("</Cells></SpreadSheet>");
    LiveDocument document;
    IdeaNode *table = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TableIdea));
    table->setTableXML(stored);
    QVERIFY(table->table());
    QVERIFY(!table->existingTable());
    QCOMPARE(table->tableXML(), stored);

    const QByteArray written = writtenBytes(document);
    QDomDocument dom;
    QVERIFY(dom.setContent(written));
    QCOMPARE(dom.elementsByTagName(QStringLiteral("Cell")).size(), Velto::TableLib::maxTableCells + 1);
}

void TestNativeNodes::listFieldUsesComplexForm()
{
    LiveDocument document;
    IdeaNode *reference = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    QVERIFY(reference);
    titled(reference, QStringLiteral("reference"));
    using namespace Velto::BibRefLib::BibUtils;
    // Both names contain a comma, so a list flattened into comma separated text could not be split
    // back into the same two entries.
    const QStringList authors { QStringLiteral("Doe, Jane"), QStringLiteral("Roe, R.") };
    reference->setRefFieldValue_p(FieldAuthor, authors);
    reference->setRefFieldValue_p(FieldTitle, QStringLiteral("On & off"));
    const QByteArray bytes = writtenBytes(document);

    QDomDocument dom;
    QVERIFY(dom.setContent(bytes));
    // Maps the name of each written field to the type it was written with.
    QMap<QString, QString> types;
    const QDomNodeList fields = dom.elementsByTagName(QStringLiteral("RefField"));
    for (int i = 0; i < fields.size(); ++i) {
        const QDomElement field = fields.at(i).toElement();
        types.insert(field.attribute(QStringLiteral("name")), field.attribute(QStringLiteral("type")));
    }
    // A list needs the complex form, while a single text must do without it.
    QCOMPARE(types.value(fieldName(FieldAuthor)), QStringLiteral("ComplexVariant"));
    QVERIFY(types.value(fieldName(FieldTitle)) != QLatin1String("ComplexVariant"));

    const std::unique_ptr<DocumentObj> read = readBack(bytes, true);
    auto *back = IdeaNode::toIdeaNode(findIn(read->rootNode(), reference->title()));
    QVERIFY(back);
    QCOMPARE(back->refFieldValue(FieldAuthor).toStringList(), authors);
    QCOMPARE(back->refFieldValue(FieldTitle).toString(), QStringLiteral("On & off"));
}

void TestNativeNodes::templateCarriesItsSettings()
{
    // Counts the "Variable" elements by name. A fresh document of type 1 has none, whereas types 3
    // and 4 add the settings as variables during the export.
    LiveDocument document;
    auto names = [](const QByteArray &bytes) {
        QDomDocument dom;
        dom.setContent(bytes);
        QStringList found;
        const QDomNodeList variables = dom.elementsByTagName(QStringLiteral("Variable"));
        for (int i = 0; i < variables.size(); ++i)
            found.append(variables.at(i).toElement().attribute(QStringLiteral("name")));
        return found;
    };
    QVERIFY(names(writtenBytes(document, { 1, true, 0 })).isEmpty());
    for (const int type : { 3, 4 }) {
        QStringList found = names(writtenBytes(document, { type, true, 0 }));
        QVERIFY2(found.contains(QStringLiteral("lastvisitedcamerafolder")), qPrintable(found.join(' ')));
        QVERIFY(found.contains(QStringLiteral("lastvisitedclipartfolder")));
        // removeDuplicates() returns how many entries it removed, so 0 means that no setting was
        // written twice.
        QCOMPARE(found.removeDuplicates(), 0);
    }
    static_cast<Velto::Document::RootNode *>(document.rootNode())
        ->addVariable_p(QStringLiteral("counted"), QString(), QVariant(42));
    // A variable of the document's own is written in a plain file too. As it is the only one, this
    // also shows that the two template exports above left none of their settings in the document.
    QCOMPARE(names(writtenBytes(document, { 1, true, 0 })), QStringList { "counted" });
}

void TestNativeNodes::canvasLayerImagesReadBack()
{
    LiveDocument document;
    // The canvas is already there in a new document; it is looked up here, not created.
    auto *canvas = dynamic_cast<Velto::Document::CanvasNode *>(
        document.documentNode()->findChild(QStringLiteral("canvas"), Node::CanvasNodeType, true));
    QVERIFY(canvas);
    QImage red(4, 3, QImage::Format_ARGB32);
    red.fill(Qt::red);
    canvas->setImage_p(0, red);
    const QByteArray bytes = writtenBytes(document);
    // One image was set, yet two image elements are expected, so a change in how many are written
    // shows up here.
    QCOMPARE(contentOf(bytes, canvas->id()), (QStringList { "PNGImageZ64", "PNGImageZ64" }));
    const std::unique_ptr<DocumentObj> read = readBack(bytes, true);
    // The cast gives null if the title leads to a node of another type, which the next check
    // catches.
    auto *back = dynamic_cast<Velto::Document::CanvasNode *>(findIn(read->rootNode(), canvas->title()));
    QVERIFY(back);
    QCOMPARE(back->image(0).size(), red.size());
    QCOMPARE(back->image(0).pixelColor(1, 1), QColor(Qt::red));
}

void TestNativeNodes::writtenLayerGivesTheSingleValues()
{
    LiveDocument document;
    IdeaNode *centre = document.addIdea();
    centre->setCentralIdea_p(0, true, true);
    IdeaNode *child = document.addChildren(centre, { 4873 }).first();
    auto *layered = dynamic_cast<Velto::Document::LayeredNode *>(document.documentNode());
    QVERIFY(layered);
    // The layer is added after the child exists, and the child is then made different in it: no
    // neighbours, and a position of 7, 8. Layer 0 keeps the link to the parent.
    layered->addLayer(0, false, false);
    QCOMPARE(layered->noOfLayers(), 2);
    child->setNeighbourList(1, {});
    child->setPosition_p(1, Velto::UIUtil::Vec2D(7, 8), false, false);
    QVERIFY(!child->neighbourIds(0).isEmpty());
    QVERIFY(child->neighbourIds(1).isEmpty());

    const QXmlStreamAttributes first = attributesOf(writtenBytes(document, { 1, false, 0 }), child->id());
    QVERIFY(first.hasAttribute("neighbours"));
    // With layer 1 chosen, the plain attributes take that layer's values: "x" is 7, and the empty
    // neighbour list is not written at all. Had layer 0 been used by mistake, "neighbours" would
    // be there.
    const QXmlStreamAttributes second = attributesOf(writtenBytes(document, { 1, false, 1 }), child->id());
    QVERIFY(!second.hasAttribute("neighbours"));
    QCOMPARE(second.value("x"), QStringLiteral("7"));
    QCOMPARE(second.value("y"), QStringLiteral("8"));

    // With the lists, every layer reads back as it was.
    titled(child, QStringLiteral("child"));
    const std::unique_ptr<DocumentObj> read = readBack(writtenBytes(document, { 1, true, 0 }), true);
    auto *back = IdeaNode::toIdeaNode(findIn(read->rootNode(), child->title()));
    QVERIFY(back);
    QCOMPARE(back->neighbourIds(0).size(), 1);
    QVERIFY(back->neighbourIds(1).isEmpty());
    QCOMPARE(back->xy(1).x, 7.0);
    // The position in layer 0 was never set by hand, so it is compared with that of the live
    // child.
    QCOMPARE(back->xy(0).x, child->xy(0).x);
}

// The second column names the child element expected to hold the picture; it is empty for the
// polygon, which has no child elements.
void TestNativeNodes::userShapesReadBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("content");
    QTest::newRow("transparent image") << "ShapeImage"
                                       << "PNGImageZ64";
    QTest::newRow("opaque image") << "ShapeImage"
                                  << "JPEGImageZ64";
    QTest::newRow("polygon") << "ShapePolygon"
                             << "";
}

// Builds a shape of the wanted kind, stores it in a ShapeNode among the resources, checks its
// element in the file, and then reads and saves it repeatedly.
void TestNativeNodes::userShapesReadBack()
{
    QFETCH(QString, kind);
    QFETCH(QString, content);
    using namespace Velto::ShapeLib;
    LiveDocument document;
    const QString name = QStringLiteral("mine & <yours>");
    std::unique_ptr<Shape> shape;
    if (kind == QLatin1String("ShapeImage")) {
        auto *image = new ShapeImage;
        // Transparency decides the encoding: a picture with alpha 100 is expected as PNG, which
        // keeps it, and one in RGB32, which has no alpha channel, as JPEG.
        QImage picture(
            6, 4, content == QLatin1String("PNGImageZ64") ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        picture.fill(content == QLatin1String("PNGImageZ64") ? QColor(0, 0, 255, 100) : QColor(Qt::blue));
        image->setImage(picture);
        // The shape is filled through a pointer of its own type first, because setImage and
        // setPoints are not reached through Shape here, and only then handed to the owning
        // pointer.
        shape.reset(image);
    } else {
        auto *polygon = new ShapePolygon;
        polygon->setPoints(
            Velto::UIUtil::Vec2DList(QVector<QPointF> { { 0, -0.5 }, { 0.5, 0.5 }, { -0.5, 0.5 } }));
        shape.reset(polygon);
    }
    shape->setName(name);
    auto *node = Velto::Document::ShapeNode::createIn(document.resourcesNode(), QString());
    QVERIFY(node);
    // The node gets a plain pointer and the test remains the owner, so the shape is destroyed when
    // the function ends.
    node->makeShapeFromShape(shape.get());
    titled(node, QStringLiteral("usershape"));

    QByteArray bytes = writtenBytes(document);
    QString lint;
    QVERIFY2(passesXmllint(bytes, &lint), qPrintable(lint));
    QDomDocument dom;
    QVERIFY(dom.setContent(bytes));
    const QDomElement element = dom.elementsByTagName(kind).at(0).toElement();
    // A kind that isn't in the file gives a null element here instead of an error.
    QVERIFY(!element.isNull());
    QCOMPARE(element.attribute(QStringLiteral("name")), name);
    QStringList children;
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        children.append(c.tagName());
    QCOMPARE(children, content.isEmpty() ? QStringList() : QStringList { content });
    // The points of a polygon are written as an attribute, those of an image shape have no
    // counterpart.
    QCOMPARE(element.hasAttribute(QStringLiteral("polygon")), kind == QLatin1String("ShapePolygon"));

    // The name survives repeated saves unchanged.
    for (int save = 0; save < 2; ++save) {
        const std::unique_ptr<DocumentObj> read = readBack(bytes, true);
        auto *back = dynamic_cast<Velto::Document::ShapeNode *>(findIn(read->rootNode(), node->title()));
        QVERIFY(back && back->shape());
        QCOMPARE(back->shape()->typeName(), kind);
        QCOMPARE(back->shape()->name(), name);
        // JPEG is lossy, so the size is compared and not the pixels. The casts pick the check that
        // fits the kind; the type name was compared before, so neither kind passes by matching no
        // cast.
        if (auto *image = dynamic_cast<ShapeImage *>(back->shape()))
            QCOMPARE(image->image().size(), QSize(6, 4));
        if (auto *polygon = dynamic_cast<ShapePolygon *>(back->shape()))
            QCOMPARE(polygon->points().count(), 3);
        bytes = writtenBytes(*read);
    }
}

int main(int argc, char **argv)
{
    // The tests use QFont, which needs a QGuiApplication. The address of s_tmpRoot is passed so
    // that the runner can give the tests their temporary root.
    return runSandboxedTest<QGuiApplication, TestNativeNodes>(argc, argv, &s_tmpRoot);
}

#include "tst_nativenodes.moc"
