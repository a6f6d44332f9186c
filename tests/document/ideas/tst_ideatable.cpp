/*
 * Checks ideas that hold a table, whose content exists first as XML text and, from the first call
 * of table(), as a live Table. Once that table is made, tableXML reads from it, new text is loaded
 * into the same object, and edits of it are announced by the idea. The tests follow this pair
 * through undo and redo, copying, deletion and drag and drop. The later part compares the HTML
 * bodies made from the table, its number, its caption and its reference. Most helpers work on
 * cells by row and column, counted from 0.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "document/tidycheck.h"

#include "document/ideas/ideanode.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "document/styles/tablestyle.h"
#include "document/styles/textviewstyle.h"
#include "references/model/bibutils.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableselection.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QUndoCommand>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;
using Velto::TableLib::Table;

namespace {

const int tableCode = IdeaNode::typeCodeOf(IdeaNode::TableIdea);

// The XML of a table of the size with one text cell.
QString tableWithCell(const QSize &size, int row, int column, const QString &text)
{
    // QSize takes the columns first and the rows second: QSize(3, 2) is three columns by two rows.
    // The cell's position must lie inside that size.
    Table table(QUuid(), nullptr, size);
    table.createCell(row, column)->setValue(text);
    return table.toXmlString();
}

QString cellText(const Table *table, int row, int column)
{
    // A cell that was never created is null here, so an empty result stands for a missing cell as
    // well as for an empty one. Tests that need the difference ask cellAt themselves.
    const Velto::TableLib::TableCell *cell = table->cellAt(row, column);
    return cell ? cell->value().toString() : QString();
}

IdeaNode *addTable(LiveDocument &doc)
{
    IdeaNode *idea = IdeaNode::addTableIdea(doc.documentNode(), 0, { 0, 0 });
    // Drops the step that added the idea, so a test counts its own steps from 0. It drops earlier
    // steps of the document too, so a later call in the same test ends the undo history before it.
    doc.undoStack()->clear();
    return idea;
}

} // namespace

// Each private slot is a test with a document of its own, so no undo steps or style settings of a
// document pass from one to the next.
class TestIdeaTable : public QObject
{
    Q_OBJECT

private slots:
    void tableIsMadeOnceInTheTextViewLook();
    void storedTextIsLoadedOnFirstUse();
    void newTableTextIsOneStepAgainstTheLiveTable();
    void undoBeforeTheTableWasMadeEmptiesIt();
    void editsOfTheLiveTableAreEditsOfTheIdea();
    void tableSetIsOneStep();
    void bodyWithoutCaptionIsTheTableAlone();
    void captionRow_data();
    void captionRow();
    void blankCaptionLineWritesNoRow();
    void bodiesPassTidy();
    void deletedOrCopiedIdeaKeepsItsTable();
    void redoOfTheCreationGivesBackTheEditedTable_data();
    void redoOfTheCreationGivesBackTheEditedTable();
    void moveBetweenCopiedTablesTakesTheDraggedCells();
};

// The style is set before table() is called, as the table takes its font and colours from the text
// view style when it is made. Later calls give the same object.
void TestIdeaTable::tableIsMadeOnceInTheTextViewLook()
{
    LiveDocument doc;
    TextViewStyle *style = doc.documentSettings()->textViewStyle();
    const QFont font(QStringLiteral("Liberation Serif"), 17);
    style->setTextViewTextFont(font);
    style->setTextViewTextColor(QColor(10, 20, 30));
    style->setTextViewBackgroundColor(QColor(250, 240, 230));

    // Without a parent node there is nothing to add to, and the result is null.
    QVERIFY(!IdeaNode::addTableIdea(nullptr, 0, { 0, 0 }));
    IdeaNode *idea = IdeaNode::addTableIdea(doc.documentNode(), 0, { 0, 0 });
    QVERIFY(idea);
    QCOMPARE(idea->subtype(), int(IdeaNode::TableIdea));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("add table idea"));
    QCOMPARE(idea->title(), QString());
    // existingTable only looks: it stays null until table() has made the table, so it can tell
    // whether something made one.
    QVERIFY(!idea->existingTable());

    Table *table = idea->table();
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 8);
    QCOMPARE(table->rowCount(), 20);
    QCOMPARE(table->parent(), idea);
    QCOMPARE(table->defaultFont(), font);
    QCOMPARE(table->defaultColor(), QColor(10, 20, 30));
    QCOMPARE(table->defaultBackgroundColor(), QColor(250, 240, 230));
    // Making the table must leave nothing to undo on the table's own stack, or a first undo in the
    // grid would take away its starting state.
    QVERIFY(!table->canUndo());
    QCOMPARE(idea->table(), table);
    QCOMPARE(idea->existingTable(), table);
    QCOMPARE(idea->tableXML(), table->toXmlString());

    // Without a document the table keeps the model's own look.
    IdeaNode loose(IdeaNode::TableIdea);
    QCOMPARE(loose.table()->defaultColor(), QColor(Qt::black));
}

// setTableXML_p on an idea without a table keeps the text as given and makes no table. The first
// table() call loads it, and from then on tableXML is what the live table writes.
void TestIdeaTable::storedTextIsLoadedOnFirstUse()
{
    LiveDocument doc;
    IdeaNode *idea = addTable(doc);
    const QString xml = tableWithCell(QSize(3, 2), 1, 2, QStringLiteral("kept"));
    idea->setTableXML_p(xml);
    QCOMPARE(idea->tableXML(), xml);
    QVERIFY(!idea->existingTable());

    Table *table = idea->table();
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(cellText(table, 1, 2), QStringLiteral("kept"));
    QCOMPARE(idea->tableXML(), table->toXmlString());

    // Text that is no table leaves the new table as made.
    IdeaNode *broken = addTable(doc);
    // The text breaks off after a readable size of 3 by 2. That size must not be taken over
    // either: the table keeps its 8 columns and 20 rows.
    broken->setTableXML_p(QStringLiteral("<SpreadSheet size=\"3,2\"><Cells>"));
    QCOMPARE(broken->table()->columnCount(), 8);
    QCOMPARE(broken->table()->rowCount(), 20);
}

// New text is loaded into the Table that is already there, so pointers to it stay valid through
// setting, undo and redo.
void TestIdeaTable::newTableTextIsOneStepAgainstTheLiveTable()
{
    LiveDocument doc;
    IdeaNode *idea = addTable(doc);
    Table *table = idea->table();
    const QString xmlA = tableWithCell(QSize(4, 4), 0, 0, QStringLiteral("A"));

    idea->setTableXML(xmlA);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->command(0)->text(), QStringLiteral("change table"));
    QCOMPARE(idea->table(), table);
    QCOMPARE(cellText(table, 0, 0), QStringLiteral("A"));
    // Setting the text the table already has is no change and adds no step.
    idea->setTableXML(idea->tableXML());
    QCOMPARE(doc.undoStack()->count(), 1);

    // The live table is edited on its own stack; setting the earlier text again is a change, and its
    // undo gives back the edit.
    table->cellAt(0, 0)->setValue(QStringLiteral("edited"));
    // Counted after the cell edit, so that the difference below is the step of setTableXML alone,
    // whatever the edit itself added.
    const int steps = doc.undoStack()->count();
    idea->setTableXML(xmlA);
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change table"));
    QCOMPARE(cellText(table, 0, 0), QStringLiteral("A"));
    doc.undoStack()->undo();
    QCOMPARE(cellText(table, 0, 0), QStringLiteral("edited"));
    // Undoing everything leads back past the first text to the table as made, with 8 columns and
    // no text; redoing everything ends at the 4 column table with "A".
    while (doc.undoStack()->canUndo())
        doc.undoStack()->undo();
    QCOMPARE(cellText(table, 0, 0), QString());
    QCOMPARE(table->columnCount(), 8);
    while (doc.undoStack()->canRedo())
        doc.undoStack()->redo();
    QCOMPARE(cellText(table, 0, 0), QStringLiteral("A"));
    QCOMPARE(table->columnCount(), 4);
}

// The step is recorded while the idea holds only text, and undone when a live table exists. The
// undo therefore has to reach the table: the 3 by 3 one with "late" becomes an empty one of 8 by
// 20, still the same object.
void TestIdeaTable::undoBeforeTheTableWasMadeEmptiesIt()
{
    LiveDocument doc;
    IdeaNode *idea = addTable(doc);
    idea->setTableXML(tableWithCell(QSize(3, 3), 2, 2, QStringLiteral("late")));
    QVERIFY(!idea->existingTable());
    Table *table = idea->table();
    QCOMPARE(cellText(table, 2, 2), QStringLiteral("late"));

    // The text before was empty: the table it stood for is a new one.
    doc.undoStack()->undo();
    QCOMPARE(idea->table(), table);
    QVERIFY(!table->cellAt(2, 2));
    QCOMPARE(table->columnCount(), 8);
    QCOMPARE(table->rowCount(), 20);
}

void TestIdeaTable::editsOfTheLiveTableAreEditsOfTheIdea()
{
    LiveDocument doc;
    IdeaNode *idea = addTable(doc);
    // With no separate title, an edit of the table is expected to be announced as a change of the
    // title too.
    idea->setHasSeparateTitle_p(false);
    Table *table = idea->table();
    // The spies are attached after the table is made, so they record edits and not its making.
    QSignalSpy changed(idea, &Node::nodeChanged);
    QSignalSpy tableChanged(idea, &IdeaNode::tableChanged);
    // The signal name has overloads, so qOverload has to pick the one with the id.
    QSignalSpy contents(idea, qOverload<const QUuid &>(&Node::contentsChanged));
    QSignalSpy title(idea, qOverload<const QString &>(&Node::titleChanged));

    table->createCell(1, 1)->setValue(QStringLiteral("x"));
    QVERIFY(changed.contains(QVariantList { 0x5040 }));
    QVERIFY(tableChanged.count() > 0);
    QVERIFY(contents.contains(QVariantList { idea->id() }));
    QVERIFY(title.count() > 0);

    // Cleared so that the colour change, which leaves the cell's text alone, has to be announced
    // on its own.
    changed.clear();
    tableChanged.clear();
    table->cellAt(1, 1)->setColor(Qt::red);
    QVERIFY(changed.contains(QVariantList { 0x5040 }));
    QVERIFY(tableChanged.count() > 0);

    // Loading a text reports nothing of the table's own; the idea announces it.
    changed.clear();
    tableChanged.clear();
    idea->setTableXML(tableWithCell(QSize(2, 2), 0, 0, QStringLiteral("y")));
    QVERIFY(changed.contains(QVariantList { 0x5040 }));
    // Filling the table touches its size and a cell, yet exactly one signal may come out.
    QCOMPARE(tableChanged.count(), 1);

    // An idea that is not live stays quiet.
    IdeaNode loose(IdeaNode::TableIdea);
    QSignalSpy looseChanged(&loose, &Node::nodeChanged);
    QSignalSpy looseTable(&loose, &IdeaNode::tableChanged);
    loose.table()->createCell(0, 0)->setValue(QStringLiteral("z"));
    loose.setTableXML_p(QStringLiteral("<SpreadSheet/>"));
    QCOMPARE(looseChanged.count(), 0);
    QCOMPARE(looseTable.count(), 0);
}

// The second call sets the value already there and must add neither a step nor a signal. Undo
// gives back 0, the set of a new table idea.
void TestIdeaTable::tableSetIsOneStep()
{
    LiveDocument doc;
    IdeaNode *idea = addTable(doc);
    QSignalSpy set(idea, &IdeaNode::tableSetChanged);
    idea->setTableSet(2);
    idea->setTableSet(2);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->command(0)->text(), QStringLiteral("change table set"));
    QCOMPARE(set.count(), 1);
    QCOMPARE(set.at(0), (QVariantList { idea->id(), 2 }));
    doc.undoStack()->undo();
    QCOMPARE(idea->tableSet(), 0);
}

// With number 0 and no caption the body is the table's HTML inside the pn element, with no caption
// table after it.
void TestIdeaTable::bodyWithoutCaptionIsTheTableAlone()
{
    LiveDocument doc;
    IdeaNode *idea = addTable(doc);
    // A table never opened still shows.
    idea->setTableXML_p(tableWithCell(QSize(2, 2), 0, 1, QStringLiteral("never opened")));
    const QString body = idea->bodyHtml(0, false, QString());
    // Writing the body made the live table from the stored text.
    QVERIFY(idea->existingTable());
    QCOMPARE(body, QStringLiteral("<pn>%1</pn>").arg(idea->table()->toHtml()));
    QVERIFY2(body.contains(QStringLiteral("never opened")), qPrintable(body));
    QVERIFY(!idea->isBodyEmpty(0));

    // Each page break becomes one br before the table. The reference text and the anchors asked
    // for here do not bring in a caption row by themselves.
    idea->setPageBreakCount(2);
    QCOMPARE(idea->tableBodyHtml(0, true, QStringLiteral("[ref]")),
        QStringLiteral("<br><br><pn>%1</pn>").arg(idea->table()->toHtml()));

    // An idea of another kind gives an empty body, and asking for it must not make a table.
    IdeaNode *text = doc.addIdea();
    QCOMPARE(text->tableBodyHtml(0, false, QString()), QString());
    QVERIFY(text->isTableBodyEmpty(0));
    QVERIFY(!text->existingTable());

    // Outside a document even a table idea gives no body.
    IdeaNode loose(IdeaNode::TableIdea);
    QCOMPARE(loose.tableBodyHtml(0, false, QString()), QString());
}

// A row gives the table number, the caption, whether the idea has a reference, whether anchors are
// wanted, a macro for the empty caption (empty keeps the style's own) and the expected cell
// content. There %1 stands for the idea's id, which is known only when the test runs.
void TestIdeaTable::captionRow_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("withReference");
    QTest::addColumn<bool>("withAnchors");
    QTest::addColumn<QString>("emptyMacro");
    QTest::addColumn<QString>("row");

    const QString refText = QStringLiteral("[Smith 2001]");
    QTest::newRow("number only") << 3 << QString() << false << false << QString() << "Table 3";
    QTest::newRow("number and caption") << 3 << "Map" << false << false << QString() << "Table 3: Map";
    // The caption is plain text, so its markup characters must come out escaped.
    QTest::newRow("caption is text") << 1 << "<b>x</b> & y" << false << false << QString()
                                     << "Table 1: &lt;b&gt;x&lt;/b&gt; &amp; y";
    // A caption is enough to get a row, even with the number 0.
    QTest::newRow("caption only") << 0 << "Map" << false << false << QString() << "Table 0: Map";
    QTest::newRow("anchored") << 3 << QString() << false << true << QString() << "<a name=\"%1\">Table 3</a>";
    // With a macro that asks for %caption%, the reference text alone takes the caption's place:
    // "Table 2: [Smith 2001]", without the " after " of the caption style.
    QTest::newRow("reference without caption")
        << 2 << QString() << true << false << "%tableset% %index%: %caption%"
        << "Table 2: " + refText;
    // Caption and reference are joined by the style set for the reference type, "%caption% after
    // %ref%", and only the caption's part is escaped here.
    QTest::newRow("reference with caption")
        << 2 << "Map <i>" << true << false << QString() << "Table 2: Map &lt;i&gt; after " + refText;
    // The style's own macro for an empty caption does not use the reference, so the row ends at
    // the number.
    QTest::newRow("unused reference") << 2 << QString() << true << false << QString() << "Table 2";
}

void TestIdeaTable::captionRow()
{
    QFETCH(int, number);
    QFETCH(QString, caption);
    QFETCH(bool, withReference);
    QFETCH(bool, withAnchors);
    QFETCH(QString, emptyMacro);
    QFETCH(QString, row);

    LiveDocument doc;
    DocumentSettings *settings = doc.documentSettings();
    // The expected rows begin with this title, so a different default would show up here first.
    QCOMPARE(settings->tableStyle()->tableSet(0).string(NumberingSet::InTitle), QStringLiteral("Table"));
    if (!emptyMacro.isEmpty())
        settings->tableStyle()->setString(NumberingStyle::InCaptionEmptyMacro, emptyMacro);
    namespace BibUtils = Velto::BibRefLib::BibUtils;
    settings->bibStyle()->setCaptionStyleForType(
        BibUtils::RefTypeWebPage, QStringLiteral("%caption% after %ref%"));

    IdeaNode *idea = addTable(doc);
    idea->setTableNo(0, number);
    idea->setCaption_p(caption);
    // The reference text is passed to tableBodyHtml in each row; without a type and a field on the
    // idea it must have no effect.
    if (withReference) {
        idea->setRefType_p(BibUtils::RefTypeWebPage);
        idea->setRefFieldValue_p(BibUtils::FieldTitle, QStringLiteral("On Tables"));
    }
    const QString body = idea->tableBodyHtml(0, withAnchors, QStringLiteral("[Smith 2001]"));
    // The two-argument arg fills both places in one pass, so percent signs or digits in the
    // table's HTML are not taken for places to fill.
    const QString expected
        = QStringLiteral("%1<table width=\"100%\"><tr><td>%2</td></tr></table></pn>")
              .arg(idea->table()->toHtml(), row.replace(QStringLiteral("%1"), idea->id().toString()));
    QVERIFY2(body.startsWith(QStringLiteral("<pn>")), qPrintable(body));
    // Skips the four characters of the opening pn tag checked just above.
    QCOMPARE(body.mid(4), expected);
}

// The number 1 asks for a caption, but the macro leaves only blanks around an empty caption. The
// line counts as empty, so the caption table is written without a row, unlike the body with number
// 0, which has no caption table at all.
void TestIdeaTable::blankCaptionLineWritesNoRow()
{
    LiveDocument doc;
    doc.documentSettings()->tableStyle()->setString(
        NumberingStyle::InCaptionEmptyMacro, QStringLiteral(" %caption% "));
    IdeaNode *idea = addTable(doc);
    idea->setTableNo(0, 1);
    QCOMPARE(idea->tableCaptionLine(0, false, QString()), QString());
    QCOMPARE(idea->tableBodyHtml(0, false, QString()),
        QStringLiteral("<pn>%1<table width=\"100%\"></table></pn>").arg(idea->table()->toHtml()));
}

void TestIdeaTable::bodiesPassTidy()
{
    // The check needs an outside program; where it is missing the test is reported as skipped, not
    // as failed.
    if (TidyCheck::executable().isEmpty())
        QSKIP("tidy is not installed");

    LiveDocument doc;
    IdeaNode *plain = addTable(doc);
    // Quotes, markup characters and a cell over two columns are what could break the HTML; the
    // second idea adds a page break, a caption with markup and a reference.
    plain->table()->createCell(0, 0)->setValue(QStringLiteral("<b>&\"quoted\"</b>"));
    plain->table()->cellAt(0, 0)->setColSpan(2);
    IdeaNode *captioned = addTable(doc);
    captioned->setTableXML_p(tableWithCell(QSize(2, 3), 2, 1, QStringLiteral("a < b")));
    captioned->setTableNo(0, 4);
    captioned->setCaption_p(QStringLiteral("Costs <script> & \"more\""));
    captioned->setPageBreakCount(1);
    namespace BibUtils = Velto::BibRefLib::BibUtils;
    captioned->setRefType_p(BibUtils::RefTypeWebPage);
    captioned->setRefFieldValue_p(BibUtils::FieldTitle, QStringLiteral("On Tables"));

    QStringList bodies;
    // Two ideas, each with and without anchors, give four bodies for one run of tidy.
    for (IdeaNode *idea : { plain, captioned }) {
        for (bool anchors : { false, true })
            bodies << idea->tableBodyHtml(0, anchors, QStringLiteral("(Smith)"));
    }
    // pn is no HTML element, so tidy has to be told to accept it as a block, or every body would
    // fail.
    const QString failure
        = TidyCheck::errors(bodies, { QStringLiteral("--new-blocklevel-tags"), QStringLiteral("pn") });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestIdeaTable::deletedOrCopiedIdeaKeepsItsTable()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *idea = addTable(doc);
    idea->table()->createCell(3, 4)->setValue(QStringLiteral("kept"));
    idea->setTableSet(2);
    // Both ids are kept by value, as the idea is looked up anew after the deletion is undone.
    const QUuid id = idea->id();
    const QUuid tableId = idea->table()->uuid();

    IdeaNode *copy = addTable(doc);
    copy->copyAttributesFrom(idea);
    QCOMPARE(cellText(copy->table(), 3, 4), QStringLiteral("kept"));
    QCOMPARE(copy->tableSet(), 2);

    // Leaves the deletion as the only step, so a single undo brings the idea back.
    doc.undoStack()->clear();
    IdeaNode::deleteIdea(idea);
    QVERIFY(!parent->childById(id));
    // The qualified name calls the base class's own undo, past an override in the document's
    // stack.
    doc.undoStack()->Velto::OpMan::UndoStack::undo();
    IdeaNode *back = IdeaNode::toIdeaNode(parent->childById(id));
    QVERIFY(back);
    QCOMPARE(back->tableSet(), 2);
    QCOMPARE(cellText(back->table(), 3, 4), QStringLiteral("kept"));
    QCOMPARE(back->table()->uuid(), tableId);
}

void TestIdeaTable::redoOfTheCreationGivesBackTheEditedTable_data()
{
    QTest::addColumn<bool>("copied");
    QTest::newRow("added") << false;
    // The copy's table text is a step of the document, given back on redo as it was at the undo.
    QTest::newRow("copied") << true;
}

// Undoing the creation removes the idea with its table, and redo must bring back what was typed
// into that table, although the typing went to the table's own stack.
void TestIdeaTable::redoOfTheCreationGivesBackTheEditedTable()
{
    QFETCH(bool, copied);
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *source = addTable(doc);
    source->table()->createCell(1, 1)->setValue(QStringLiteral("copied"));
    doc.undoStack()->clear();

    // Added directly and not through addTable, which would clear the creation step this test
    // undoes.
    IdeaNode *idea = IdeaNode::addTableIdea(parent, 0, { 0, 0 });
    if (copied)
        idea->copyAttributesFrom(source);
    const QUuid id = idea->id();
    Table *table = idea->table();
    const QUuid tableId = table->uuid();
    // As the grid's editor writes what is typed: on the table's own stack.
    QVERIFY(table->setData(table->index(0, 0), QStringLiteral("typed")));
    QVERIFY(table->canUndo());
    idea->setTableSet(1);
    const int steps = doc.undoStack()->count();

    // The second round shows that an idea brought back by redo can itself be undone and brought
    // back with nothing lost.
    for (int round = 0; round < 2; ++round) {
        while (doc.undoStack()->canUndo())
            doc.undoStack()->undo();
        QVERIFY(!parent->childById(id));
        // As the program's event loop would between the two: the removed idea is deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        while (doc.undoStack()->canRedo())
            doc.undoStack()->redo();
        QCOMPARE(doc.undoStack()->index(), steps);
        IdeaNode *back = IdeaNode::toIdeaNode(parent->childById(id));
        QVERIFY(back);
        QCOMPARE(back->tableSet(), 1);
        // The pointers taken before the loop may be dead by now, so the new objects are compared
        // by the ids and texts noted earlier.
        QCOMPARE(back->table()->uuid(), tableId);
        QCOMPARE(cellText(back->table(), 0, 0), QStringLiteral("typed"));
        QCOMPARE(cellText(back->table(), 1, 1), copied ? QStringLiteral("copied") : QString());
    }
}

// Two tables with the same id must still be told apart in a move. If the drop took the target for
// the source, it would move "own" from the target's first cell; it has to bring "dragged" to row
// 3, column 3 and leave "own" in place.
void TestIdeaTable::moveBetweenCopiedTablesTakesTheDraggedCells()
{
    LiveDocument doc;
    IdeaNode *idea = addTable(doc);
    idea->table()->createCell(0, 0)->setValue(QStringLiteral("dragged"));
    IdeaNode *copy = addTable(doc);
    copy->copyAttributesFrom(idea);
    Table *from = idea->table();
    Table *to = copy->table();
    // The copy keeps the table's id, as a file opened twice would.
    QCOMPARE(to->uuid(), from->uuid());
    to->cellAt(0, 0)->setValue(QStringLiteral("own"));

    const QModelIndexList dragged { from->index(0, 0) };
    // mimeData hands its result over to the caller, so the unique_ptr deletes it after the move.
    const std::unique_ptr<QMimeData> data(from->mimeData(dragged));
    QVERIFY(data);
    // Row and column -1 with a valid index mean a drop onto that very cell, by the convention of
    // Qt's item models.
    QVERIFY(to->dropMimeData(data.get(), Qt::MoveAction, -1, -1, to->index(3, 3)));
    // The drop only fills the target; this second half of the move takes the dragged cell out of
    // the source.
    QVERIFY(from->finishMove(data.get(), from->selectionOf(dragged)));
    QCOMPARE(cellText(to, 0, 0), QStringLiteral("own"));
    QCOMPARE(cellText(to, 3, 3), QStringLiteral("dragged"));
    QVERIFY(!from->cellAt(0, 0));
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after its
// definition.
DOCUMENT_TEST_MAIN(TestIdeaTable)
#include "tst_ideatable.moc"
