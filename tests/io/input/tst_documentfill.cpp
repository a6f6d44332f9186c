/*
 * Fills documents from flat lists of records and checks the trees, positions, values and progress
 * messages that result. Most tests build ImportedIdea records with recordsOf, pass them to
 * fillDocumentSteps and look the ideas up again by title or in child order. The record levels
 * alone decide who is whose parent, so the tests vary them from plain through irregular to very
 * deep. The last two tests call the other entry points, one taking parallel lists and one taking
 * references placed at random.
 */
#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/logclient.h"
#include "foundation/kernel/randomsource.h"
#include "io/fill/documentfill.h"
#include "io/fill/importedidea.h"
#include "shapes/shapeimage.h"

#include <QSignalSpy>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::UIUtil::LogClient;

namespace {

// A missing level counts as 1, so an empty level list makes every record a central idea.
QList<ImportedIdea> recordsOf(const QStringList &titles, const QList<int> &levels)
{
    QList<ImportedIdea> records;
    for (int i = 0; i < titles.size(); ++i) {
        ImportedIdea record;
        record.title = titles.at(i);
        record.level = levels.value(i, 1);
        records.append(record);
    }
    return records;
}

// The document needs a root node, so it must have been filled or initialised before. Returns the
// first match in child order, or null.
IdeaNode *ideaTitled(DocumentObj &doc, const QString &title)
{
    for (Node *child : doc.documentNode()->childNodes()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && idea->title() == title)
            return idea;
    }
    return nullptr;
}

QList<IdeaNode *> ideasOf(DocumentObj &doc)
{
    QList<IdeaNode *> ideas;
    for (Node *child : doc.documentNode()->childNodes()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(child))
            ideas.append(idea);
    }
    return ideas;
}

// A spy holds one argument list for each emission; the message text is the first argument.
QStringList stepTexts(QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &call : qAsConst(spy))
        texts.append(call.at(0).toString());
    return texts;
}

} // namespace

class TestDocumentFill : public QObject
{
    Q_OBJECT

private slots:
    void reportsEveryStep_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("three") << 3;
    }
    // The steps are the same for no ideas as for three: an empty fill still runs through to the
    // activation of the document.
    void reportsEveryStep()
    {
        QFETCH(int, count);
        // The document is handed over without initNewDocument; the fill initialises it as its
        // first step.
        DocumentObj doc;
        LogClient log;
        // logMessage is overloaded, so the signature has to be picked explicitly. The spy must be
        // in place before the fill starts.
        QSignalSpy spy(&log, qOverload<const QString &>(&LogClient::logMessage));
        QStringList titles;
        for (int i = 0; i < count; ++i)
            titles << QStringLiteral("Idea %1").arg(i);
        fillDocumentSteps(&doc, 0, recordsOf(titles, {}), 0, &log);
        QCOMPARE(stepTexts(spy),
            QStringList({ "Initialising document...", "Creating ideas...", "Creating links...",
                "Adjusting ideas...", "Autoarranging...", "Resizing canvas...", "Activating document..." }));
        QCOMPARE(ideasOf(doc).size(), count);
        QCOMPARE(doc.documentNode()->state(), int(Node::Live));
        // The ideas as well as the root must have left any temporary state they had during the
        // fill.
        for (IdeaNode *idea : ideasOf(doc))
            QCOMPARE(idea->state(), int(Node::Live));
    }

    void levelsMakeTrees()
    {
        DocumentObj doc;
        // Each record hangs below the nearest earlier one with a smaller level. B goes below A and
        // C below B, D at level 2 returns to A, and E at level 1 starts a second tree.
        fillDocumentSteps(&doc, 0, recordsOf({ "A", "B", "C", "D", "E" }, { 1, 2, 3, 2, 1 }), 0, nullptr);
        IdeaNode *a = ideaTitled(doc, "A");
        IdeaNode *b = ideaTitled(doc, "B");
        IdeaNode *c = ideaTitled(doc, "C");
        IdeaNode *d = ideaTitled(doc, "D");
        IdeaNode *e = ideaTitled(doc, "E");
        QVERIFY(a && b && c && d && e);
        QVERIFY(a->isCentralIdea(0));
        QVERIFY(e->isCentralIdea(0));
        QVERIFY(!b->isCentralIdea(0));
        QCOMPARE(b->parentIdea(0), a);
        QCOMPARE(d->parentIdea(0), a);
        QCOMPARE(c->parentIdea(0), b);
        QCOMPARE(e->parentIdea(0), nullptr);
        QCOMPARE(b->level(0), 2);
        QCOMPARE(c->level(0), 3);
        // Siblings keep their record order, even though C comes between B and D in the list.
        QVERIFY(b->priority(0) < d->priority(0));
        // A itself is counted, together with B, C and D.
        QCOMPARE(a->subtreeIdeaCount(0), 4);
    }

    void oddLevelsStillMakeTrees()
    {
        DocumentObj doc;
        // A first entry deep down is a root; a jump of two levels hangs below the idea before it.
        fillDocumentSteps(&doc, 0, recordsOf({ "A", "B", "C" }, { 3, 1, 3 }), 0, nullptr);
        QVERIFY(ideaTitled(doc, "A")->isCentralIdea(0));
        QVERIFY(ideaTitled(doc, "B")->isCentralIdea(0));
        QCOMPARE(ideaTitled(doc, "C")->parentIdea(0), ideaTitled(doc, "B"));
    }

    // One parent with thousands of children (a bookmark folder, a long list): each child in record
    // order with its place, every sibling once in the parent's links, and no more steps of undo than
    // a fill of three children makes.
    void manyChildrenOfOneParent_data()
    {
        // The two layouts are run separately because the tree must come out the same whichever one
        // arranges it.
        QTest::addColumn<int>("layout");
        QTest::newRow("star") << 0;
        QTest::newRow("sideways") << 8;
    }
    void manyChildrenOfOneParent()
    {
        QFETCH(int, layout);
        // Builds one level 1 record followed by the given number of level 2 records, so that all
        // of them become children of the first.
        const auto fill = [layout](DocumentObj &doc, int children) {
            QStringList titles { QStringLiteral("folder") };
            QList<int> levels { 1 };
            for (int i = 0; i < children; ++i) {
                titles << QStringLiteral("child %1").arg(i);
                levels << 2;
            }
            fillDocumentSteps(&doc, 0, recordsOf(titles, levels), layout, nullptr);
        };
        // The small document is the yardstick for the undo count: a step for each child would give
        // a higher number in the large one.
        DocumentObj few;
        fill(few, 3);
        DocumentObj doc;
        const int count = 2000;
        fill(doc, count);
        // One step whatever the number of children.
        QCOMPARE(few.undoStack()->count(), 1);
        QCOMPARE(doc.undoStack()->count(), 1);
        IdeaNode *folder = ideaTitled(doc, QStringLiteral("folder"));
        QVERIFY(folder && folder->isCentralIdea(0));
        int place = 0;
        // Walks the parent's own links rather than the document's children, so a wrong order or a
        // sibling linked twice shows up here.
        for (IdeaNodeNeighbourIterator it = folder->neighbourIterator(0); !it.atEnd(); it.next()) {
            IdeaNode *child = it.current();
            QVERIFY(child);
            QCOMPARE(child->title(), QStringLiteral("child %1").arg(place));
            QCOMPARE(child->parentIdea(0), folder);
            QCOMPARE(child->level(0), 2);
            // Priorities start at 1: child 0 has priority 1. The increment comes after the title
            // check, which needs the old value.
            QCOMPARE(child->priority(0), ++place);
        }
        QCOMPARE(place, count);
        // The subtree count includes the folder and gives 2001, while the neighbour count below
        // covers only the children and gives 2000.
        QCOMPARE(folder->subtreeIdeaCount(0), count + 1);
        QCOMPARE(folder->noOfNeighbours(0), count);
    }

    // Each of the 400 records asks for one level more than the one before. None may be dropped,
    // but the last must end up no deeper than the bound.
    void hostileDepthIsBounded()
    {
        DocumentObj doc;
        QStringList titles;
        QList<int> levels;
        for (int i = 0; i < 400; ++i) {
            titles << QString::number(i);
            levels << i + 1;
        }
        fillDocumentSteps(&doc, 0, recordsOf(titles, levels), 0, nullptr);
        QCOMPARE(ideasOf(doc).size(), 400);
        QVERIFY(ideaTitled(doc, "399")->level(0) <= maxImportedLevel);
    }

    // Leading numbers are removed only when they look like a numbering of the list, which means
    // that more than one title has a number and the numbers rise. Otherwise the titles stay as
    // they are.
    void numberPrefixes_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("rising") << QStringList { "1. One", "2. Two", "3. Three" }
                                << QStringList { "One", "Two", "Three" };
        // The order 2, 1, 3 falls once, and that is enough to keep all three numbers.
        QTest::newRow("not rising") << QStringList { "2. Two", "1. One", "3. Three" }
                                    << QStringList { "2. Two", "1. One", "3. Three" };
        QStringList ten;
        QStringList tenBare;
        for (int i = 1; i <= 10; ++i) {
            // Both markers are replaced by the same call: for 3 the title is "3) Item 3". Going up
            // to ten shows that the numbers are compared by value, since as text "10" would sort
            // before "9".
            ten << QStringLiteral("%1) Item %1").arg(i);
            tenBare << QStringLiteral("Item %1").arg(i);
        }
        QTest::newRow("one to ten") << ten << tenBare;
        QTest::newRow("words") << QStringList { "Mr. Smith", "Mrs. Jones" }
                               << QStringList { "Mr. Smith", "Mrs. Jones" };
        // A single numbered title isn't a list, so its number belongs to the title.
        QTest::newRow("just one") << QStringList { "1. Alone", "Other" }
                                  << QStringList { "1. Alone", "Other" };
        // The tags and outer blanks have to go before the number can be recognised, and a hyphen
        // separates it just as a dot or bracket does.
        QTest::newRow("html and blanks")
            << QStringList { "  <b>1-</b> Bold ", "2- Plain" } << QStringList { "Bold", "Plain" };
    }
    void numberPrefixes()
    {
        QFETCH(QStringList, titles);
        QFETCH(QStringList, expected);
        DocumentObj doc;
        fillDocumentSteps(&doc, 0, recordsOf(titles, {}), 0, nullptr);
        QStringList got;
        // Child order equals record order, which lets the titles be compared as one list.
        for (IdeaNode *idea : ideasOf(doc))
            got << idea->title();
        QCOMPARE(got, expected);
    }

    // A row takes nine ideas: index 8 is still in the first row at (800, 0), and index 9 opens the
    // second at (100, 100). The records are all central ideas, so no tree layout shifts them.
    void tenthIdeaStartsSecondRow()
    {
        DocumentObj doc;
        QStringList titles;
        for (int i = 0; i < 10; ++i)
            titles << QStringLiteral("T%1").arg(i);
        fillDocumentSteps(&doc, 0, recordsOf(titles, {}), 0, nullptr);
        const QList<IdeaNode *> ideas = ideasOf(doc);
        QCOMPARE(ideas.size(), 10);
        QCOMPARE(ideas.at(8)->xy(0).x, 800.0);
        QCOMPARE(ideas.at(8)->xy(0).y, 0.0);
        QCOMPARE(ideas.at(9)->xy(0).x, 100.0);
        QCOMPARE(ideas.at(9)->xy(0).y, 100.0);
    }

    // One record for each way a value can travel: a link by address, a link with an embedded file,
    // a text idea with a picture, an image idea, and a text idea with notes.
    void recordValuesReachTheIdeas()
    {
        DocumentObj doc;
        QImage picture(8, 8, QImage::Format_ARGB32);
        // A new QImage has undefined pixels until it is filled.
        picture.fill(Qt::red);
        QList<ImportedIdea> records = recordsOf({ "Link", "Embedded", "Pictured", "Image", "Text" }, {});
        records[0].type = ImportedIdea::HyperlinkType;
        records[0].url = QUrl(QStringLiteral("https://example.org/a"));
        records[0].dateAdded = QDateTime::fromSecsSinceEpoch(1000000, Qt::UTC);
        records[1].type = ImportedIdea::HyperlinkType;
        records[1].fileBlob = "bytes";
        records[2].image = picture;
        records[3].type = ImportedIdea::ImageType;
        records[3].image = picture;
        // File bytes count only for hyperlinks; on this text record they must be dropped.
        records[4].fileBlob = "ignored";
        records[4].text = QStringLiteral("<p>notes</p>");
        fillDocumentSteps(&doc, 0, records, 0, nullptr);
        IdeaNode *link = ideaTitled(doc, "Link");
        QCOMPARE(link->subtype(), int(IdeaNode::HyperlinkIdea));
        QCOMPARE(link->url(), QUrl(QStringLiteral("https://example.org/a")));
        QCOMPARE(link->dateAdded(), QDateTime::fromSecsSinceEpoch(1000000, Qt::UTC));
        QVERIFY(!link->fileContained());
        // The presence of file bytes, not a separate flag in the record, makes the file contained.
        QVERIFY(ideaTitled(doc, "Embedded")->fileContained());
        QCOMPARE(ideaTitled(doc, "Embedded")->fileBlob(), QByteArray("bytes"));
        IdeaNode *pictured = ideaTitled(doc, "Pictured");
        // A picture on a text record becomes the idea's shape and leaves the subtype alone, while
        // on an image record it becomes the idea's image.
        QCOMPARE(pictured->subtype(), int(IdeaNode::TextIdea));
        QVERIFY(dynamic_cast<Velto::ShapeLib::ShapeImage *>(pictured->shape()));
        IdeaNode *image = ideaTitled(doc, "Image");
        QCOMPARE(image->subtype(), int(IdeaNode::ImageIdea));
        QVERIFY(!image->image().isNull());
        IdeaNode *text = ideaTitled(doc, "Text");
        QVERIFY(text->fileBlob().isEmpty());
        QVERIFY(text->text().contains(QLatin1String("notes")));
    }

    // The parallel lists describe one idea per index, so a list of another length is refused. The
    // fonts may also be left empty, but one font for two ideas is an error.
    void listsOfOtherLengthsAreRefused()
    {
        DocumentObj doc;
        doc.initNewDocument();
        const QVector<QUuid> ids { QUuid::createUuid(), QUuid::createUuid() };
        const QStringList two { "a", "b" };
        const QVector<int> levels { 1, 2 };
        const QVector<int> types { 4873, 4873 };
        const QVector<QImage> images(2);
        const QVector<Velto::BibRefLib::BibRefStruct> refs(2);
        const QVector<QUrl> urls(2);
        const QVector<QString> shapes(2);
        // One URL short.
        QVERIFY_EXCEPTION_THROWN(fillDocument(&doc, 0, ids, two, {}, {}, levels, two, types, two, images,
                                     refs, QVector<QUrl>(1), shapes, {}, {}, {}, 0, nullptr),
            Velto::Util::Exception);
        // The lengths are checked before any idea is created, so a refused call leaves nothing
        // half filled.
        QVERIFY(ideasOf(doc).isEmpty());
        try {
            fillDocument(&doc, 0, ids, two, { QFont() }, {}, levels, two, types, two, images, refs, urls,
                shapes, {}, {}, {}, 0, nullptr);
            QFAIL("no exception");
        } catch (const Velto::Util::Exception &e) {
            QCOMPARE(
                e.message(), QStringLiteral("Failed to fill document, something wrong with the structure."));
        }
        // The same document is used again to show that two refused calls haven't spoiled it for a
        // correct one.
        fillDocument(&doc, 0, ids, two, {}, {}, levels, two, types, two, images, refs, urls, shapes, {}, {},
            {}, 0, nullptr);
        QCOMPARE(ideasOf(doc).size(), 2);
        QCOMPARE(ideaTitled(doc, "b")->parentIdea(0), ideaTitled(doc, "a"));
        // The given ids are kept, which callers need in order to refer to the ideas afterwards.
        QCOMPARE(ideaTitled(doc, "a")->id(), ids.at(0));
    }

    // With the same seed the references land in the same places. The null entry is skipped, so
    // three entries give two ideas and two progress steps.
    void referencesScatterBySeed()
    {
        Velto::BibRefLib::BibRefStruct one;
        one.setRefType(1);
        Velto::BibRefLib::BibRefStruct two = one;
        const QList<Velto::BibRefLib::BibRefStruct *> refs { &one, nullptr, &two };
        // Coordinates are returned instead of ideas, because the document is gone when the lambda
        // ends.
        const auto positions = [&refs]() {
            DocumentObj doc;
            LogClient log;
            QSignalSpy steps(&log, &LogClient::logIncProgress);
            // Seeded right before the fill, so that nothing else draws from the sequence first,
            // and reset right after it, so that later code doesn't inherit the seed.
            Velto::Util::RandomSource::setSeed(11);
            fillDocumentWithReferences(&doc, 0, refs, &log);
            Velto::Util::RandomSource::reset();
            QList<QPointF> found;
            for (IdeaNode *idea : ideasOf(doc)) {
                // QCOMPARE returns without a value on failure, which this lambda can't do as it
                // returns a list. The inner lambda takes that return; the failure is still
                // recorded, but the loop goes on.
                [&] { QCOMPARE(idea->subtype(), int(IdeaNode::ReferenceIdea)); }();
                found << QPointF(idea->xy(0).x, idea->xy(0).y);
            }
            [&] { QCOMPARE(steps.count(), 2); }();
            return found;
        };
        const QList<QPointF> first = positions();
        QCOMPARE(first.size(), 2);
        QCOMPARE(positions(), first);
        // Without this check, placing both ideas on one fixed spot would pass as repeatable.
        QVERIFY(first.at(0) != first.at(1));
    }
};

QTEST_MAIN(TestDocumentFill)
#include "tst_documentfill.moc"
