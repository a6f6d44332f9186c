/*
 * Runs PowerPointExporter against a recording object in place of PowerPoint and checks the
 * automation calls it left behind as strings. For each test init makes a fresh script, which the
 * factory's lambda shares with the recorder. A test first shapes the script's answers (nulls,
 * properties, sequences, failures), then exports a document, and then reads the calls in the order
 * they were made. The answers have to be set before the export, and the list keeps growing, so a
 * test that exports twice clears it in between.
 */
#include "document/livedocument.h"
#include "io/foreign/recordingautomation.h"

#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/officesupport.h"
#include "io/foreign/powerpointexporter.h"
#include "io/iofactory.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Velto::Persistence;
using Velto::Document::IdeaNode;

namespace {

// These codes are handed to addChildren as they are, while the kinds named by an IdeaNode subtype
// go through code() first.
constexpr int textCode = 4873;
constexpr int imageCode = 262921;
constexpr int hyperlinkCode = 2825;

// A recorded call is the chain of member names from the application down, with arguments on the
// last member only. Slides.Add(1,2) is recorded with its arguments, but a later call on that slide
// starts with a bare Slides.Add. So two slides have the same path, and order alone tells their
// calls apart.
const QString pptSlides = QStringLiteral("PowerPoint.Presentations.Add.Slides");
const QString pptSlide = pptSlides + QStringLiteral(".Add");
const QString pptShapes = pptSlide + QStringLiteral(".Shapes");
const QString pptRange = pptShapes + QStringLiteral(".Item.TextFrame.TextRange");
const QString pptNotes = pptSlide + QStringLiteral(".NotesPage.Shapes.PlaceHolders.Item.TextFrame.TextRange");
const QString pptCell = pptShapes + QStringLiteral(".AddTable.Table.Cell");

int code(int subtype)
{
    return IdeaNode::typeCodeOf(subtype);
}

// A central idea with a child of every kind, and a hidden leaf below the first child.
struct SlideDocument
{
    // The pointers below lead to ideas made by this document, so they are good only as long as the
    // struct lives. Nothing here deletes them.
    LiveDocument doc;
    IdeaNode *central = nullptr;
    QList<IdeaNode *> children;
    IdeaNode *hidden = nullptr;

    SlideDocument()
    {
        central = doc.addIdea();
        central->setCentralIdea_p(0, true, false);
        central->setTitle_p(QStringLiteral("Rivers"));
        // The order matters: the tests pick children by index, 0 for the text idea, 2 for the
        // table, 3 and 4 for the pictures.
        children = doc.addChildren(central,
            { textCode, code(IdeaNode::TocIdea), code(IdeaNode::TableIdea), imageCode, imageCode,
                hyperlinkCode, code(IdeaNode::ReferenceIdea), code(IdeaNode::BibliographyIdea) });
        const QStringList titles
            = { "Sources", "Contents", "Levels", "Photo", "Bare photo", "Link", "Book", "Reading" };
        // Titles are paired with children by position, so both lists must keep the same length,
        // eight now. A child added without a title would make titles.at(i) run past the end.
        for (int i = 0; i < children.size(); ++i)
            children.at(i)->setTitle_p(titles.at(i));
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        // Children 3 and 4 get the same image but only 3 gets a caption. That difference alone
        // gives them layouts 35 and 2 in the slide list.
        children.at(3)->setImage_p(image);
        children.at(3)->setCaption_p(QStringLiteral("A red photo"));
        children.at(4)->setImage_p(image);
        hidden = doc.addChildren(children.at(0), { textCode }).first();
        hidden->setText_p(QStringLiteral("<p>Spring water</p>"));
        hidden->setShowInTextView_p(0, false);
    }
};

// Keeps the calls that add a slide and drops those made on a slide. The path is escaped so that
// its dots match only dots, and the bracket after Add shuts out deeper calls such as
// Slides.Add.Shapes().
QStringList slideAdds(const QStringList &calls)
{
    return calls.filter(QRegularExpression(
        QStringLiteral("^") + QRegularExpression::escape(pptSlides) + QStringLiteral("\\.Add\\(")));
}

} // namespace

// The target file and the exporter's temporary files live in two separate folders. A finished
// presentation therefore does not show up in tempEntries(), and an empty list there means that the
// working folder was removed.
class TestPowerPointExporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneSlidePerShownIdeaWithItsLayout();
    void titlesBodiesAndBulletsOff();
    void notesFromHiddenLeaves();
    void bodiesShrinkInHalfPointSteps();
    void shrinkingStopsAtTheStepLimit();
    void tableCellsSpansFormatsAndFonts();
    void farApartCellsMakeASmallTable();
    void tableOfContentsRows();
    void picturesAndCaptions();
    void progressAndFactory();
    void nothingForNullDocumentAndInvalidLayer();
    void launchFailureHasNoContextLine();
    void failuresCloseAndClean_data();
    void failuresCloseAndClean();

private:
    QString target() const { return m_dir.filePath(QStringLiteral("out.pptx")); }
    QStringList tempEntries() const
    {
        return QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // Each call uses a new exporter, so nothing held in the exporter carries over to a second
    // export. The script does carry over, with its calls and its answers.
    void exportDocument(Velto::Document::DocumentObj *document)
    {
        PowerPointExporter exporter;
        exporter.exportFile(target(), document);
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_temp;
    // Shared with the factory's lambda and through it with the recorder, so a change made here
    // after init() still reaches the next export.
    std::shared_ptr<AutomationScript> m_script;
};

// Runs once before the first test. The provider captures the path by value and leads the
// exporter's temporary files into m_temp, where tempEntries() looks for leftovers.
void TestPowerPointExporter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_temp.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    const QString temp = m_temp.path();
    setTempFilesFolderProvider([temp] { return temp; });
}

// Qt Test calls this before each test function and each data row, so nulls, failures or calls of
// one row cannot affect the next.
void TestPowerPointExporter::init()
{
    m_script = std::make_shared<AutomationScript>();
    // PowerPoint knows no open presentation of the target's name.
    m_script->nulls << QStringLiteral("PowerPoint.Presentations.Item");
    auto script = m_script;
    // Any id but PowerPoint.Application gets null, so an exporter asking for another program would
    // fail to launch instead of being recorded.
    Velto::Platform::setAutomationFactory([script](const QString &id) -> Velto::Platform::AutomationObject * {
        return id == QLatin1String("PowerPoint.Application")
            ? new RecordingAutomation(script, QStringLiteral("PowerPoint"))
            : nullptr;
    });
    // A file left by an earlier test would satisfy the check that the target exists, and would
    // break the checks that a failed export leaves none.
    QFile::remove(target());
}

void TestPowerPointExporter::cleanup()
{
    Velto::Platform::setAutomationFactory({});
}

void TestPowerPointExporter::oneSlidePerShownIdeaWithItsLayout()
{
    SlideDocument slides;
    exportDocument(&slides.doc);
    const QStringList &calls = m_script->calls;
    // The look-up by the target's name comes before Presentations.Add. It answers null here, which
    // means the target is not open, and only then is a presentation added.
    QCOMPARE(calls.mid(0, 5),
        QStringList({ "PowerPoint.Presentations()", "PowerPoint.Presentations.Item(" + target() + ")",
            "PowerPoint.Presentations.Add(0)", "PowerPoint.Presentations.Add.Slides()",
            pptSlides + ".Count()" }));
    // Central text idea, text, contents, table, captioned picture, bare picture, hyperlink (blank),
    // bibliography; no slide for the reference idea or the hidden idea.
    QCOMPARE(slideAdds(calls),
        QStringList({ pptSlides + ".Add(1,1)", pptSlides + ".Add(1,2)", pptSlides + ".Add(1,4)",
            pptSlides + ".Add(1,4)", pptSlides + ".Add(1,35)", pptSlides + ".Add(1,2)",
            pptSlides + ".Add(1,12)", pptSlides + ".Add(1,2)" }));
    // Close has to follow SaveAs and be the last call of a successful export.
    QCOMPARE(calls.mid(calls.size() - 2),
        QStringList({ "PowerPoint.Presentations.Add.SaveAs(" + target() + ",24,-2)",
            "PowerPoint.Presentations.Add.Close()" }));
    QVERIFY(QFileInfo(target()).isFile());
    // The working folder is gone.
    QCOMPARE(tempEntries(), QStringList());
}

void TestPowerPointExporter::titlesBodiesAndBulletsOff()
{
    SlideDocument slides;
    slides.children.at(0)->setText_p(QStringLiteral("<p>First line</p><p>Second line</p>"));
    exportDocument(&slides.doc);
    const QStringList &calls = m_script->calls;
    const QStringList texts = calls.filter(pptRange + ".SetText(");
    // The calls come in pairs, title then body, for one slide after the other. The central idea
    // has no text but its body is still set, to an empty string. In a body a line feed parts two
    // paragraphs, while the notes use a carriage return.
    QCOMPARE(texts.mid(0, 4),
        QStringList({ pptRange + ".SetText(Rivers)", pptRange + ".SetText()", pptRange + ".SetText(Sources)",
            pptRange + ".SetText(First line\nSecond line)" }));
    // Every text range of a placeholder or the notes gets its bullets switched off before its text.
    const QStringList bullets = calls.filter(QStringLiteral(".ParagraphFormat.Bullet.SetVisible(0)"));
    // Cell texts are subtracted because table cells get no bullet call. What remains are the
    // titles, bodies, captions and notes, one bullet call for each.
    QCOMPARE(bullets.size(),
        calls.filter(QStringLiteral("TextRange.SetText(")).size()
            - calls.filter(QStringLiteral("Table.Cell.Shape.TextFrame.TextRange.SetText(")).size());
    // The hyperlink's blank slide gets neither title nor body: the shapes are taken, nothing more.
    const int link = calls.indexOf(pptSlides + ".Add(1,12)");
    // Between this slide and the next stands a single Shapes() call. Slides.Count() already
    // belongs to the bibliography's slide, as the reference idea in between makes none.
    QCOMPARE(calls.mid(link + 1, 2), QStringList({ pptSlide + ".Shapes()", pptSlides + ".Count()" }));
}

void TestPowerPointExporter::notesFromHiddenLeaves()
{
    SlideDocument slides;
    // A second hidden leaf, and a hidden idea with a shown sub-idea: the latter adds nothing.
    IdeaNode *second = slides.doc.addChildren(slides.children.at(0), { textCode }).first();
    // This leaf is created after the fixture's own one under the same parent, so its text comes
    // second in the notes.
    second->setText_p(QStringLiteral("<p>Rain</p>"));
    second->setShowInTextView_p(0, false);
    IdeaNode *parent = slides.doc.addChildren(slides.children.at(2), { textCode }).first();
    parent->setText_p(QStringLiteral("<p>Not a leaf</p>"));
    parent->setShowInTextView_p(0, false);
    // This child makes its hidden parent an inner idea instead of a leaf, so the parent's text is
    // left out of the notes. The child itself still gets a slide, although the idea above it is
    // hidden.
    IdeaNode *shown = slides.doc.addChildren(parent, { textCode }).first();
    shown->setTitle_p(QStringLiteral("Shown below hidden"));
    exportDocument(&slides.doc);
    const QStringList notes = m_script->calls.filter(pptNotes + ".SetText(");
    // The central idea's slide and the first child's slide, each with both leaves as paragraphs.
    QCOMPARE(notes,
        QStringList(
            { pptNotes + ".SetText(Spring water\rRain)", pptNotes + ".SetText(Spring water\rRain)" }));
    QVERIFY(m_script->calls.contains(pptRange + ".SetText(Shown below hidden)"));
    QVERIFY(m_script->calls.filter("Not a leaf").isEmpty());
}

// The exporter compares the text's height with its shape's and takes half a point off the font
// until the text fits. With 300 available, 500 gives 28 to 27.5, 420 gives 27.5 to 27, and 310
// gives 27 to 26.5. At 280 it stops, after four height readings and three new sizes.
void TestPowerPointExporter::bodiesShrinkInHalfPointSteps()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setCentralIdea_p(0, true, false);
    idea->setTitle_p(QStringLiteral("Long"));
    idea->setText_p(QStringLiteral("<p>A long body</p>"));
    // A property gives the same answer at each reading, while a sequence hands out its next value,
    // which lets the height fall as the font shrinks.
    m_script->properties.insert(pptShapes + ".Item.Height", 300.0);
    // The title is never measured: only the body's heights are read.
    m_script->sequences.insert(pptRange + ".BoundHeight", { 500.0, 420.0, 310.0, 280.0 });
    m_script->sequences.insert(pptRange + ".Font.Size", { 28.0, 27.5, 27.0 });
    exportDocument(&doc);
    QCOMPARE(m_script->calls.filter(".Font.SetSize("),
        QStringList({ pptRange + ".Font.SetSize(27.5)", pptRange + ".Font.SetSize(27)",
            pptRange + ".Font.SetSize(26.5)" }));
    QCOMPARE(m_script->calls.filter(".BoundHeight(").size(), 4);
}

// Covers the two ways out of the shrinking loop other than a text that fits: the limit of 200
// steps, and a font size that is already down to 1.
void TestPowerPointExporter::shrinkingStopsAtTheStepLimit()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setCentralIdea_p(0, true, false);
    idea->setText_p(QStringLiteral("<p>Never fits</p>"));
    // PowerPoint keeps answering a height too large and a size that does not fall.
    m_script->properties.insert(pptRange + ".BoundHeight", 1000.0);
    // The size is read afresh before each step and stays at 20, so each step sets 20 - 0.5 = 19.5.
    // Without the limit this loop would have no end.
    m_script->properties.insert(pptRange + ".Font.Size", 20.0);
    exportDocument(&doc);
    QCOMPARE(m_script->calls.filter(".Font.SetSize(19.5)").size(), 200);

    // A size at 1 stops at once.
    m_script->calls.clear();
    // The height of 1000 from above still stands, so the text is still too tall and it is the size
    // alone that prevents a step.
    m_script->properties.insert(pptRange + ".Font.Size", 1.0);
    exportDocument(&doc);
    QCOMPARE(m_script->calls.filter(".Font.SetSize(").size(), 0);
}

// Builds a 3 by 3 table with three visible cells and one covered cell, then follows the cells
// through text, merging, alignment and font. Table positions count from 0 as row and column,
// PowerPoint's from 1.
void TestPowerPointExporter::tableCellsSpansFormatsAndFonts()
{
    LiveDocument doc;
    IdeaNode *central = doc.addIdea(code(IdeaNode::TableIdea));
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(QStringLiteral("Levels"));
    Velto::TableLib::Table table(QUuid(), nullptr, QSize(3, 3));
    Velto::TableLib::TableCell *wide = table.createCell(0, 0);
    wide->setValue(QStringLiteral("Merged"));
    wide->setRowSpan_p(2);
    wide->setColSpan_p(2);
    // A cell under the span is not written.
    table.createCell(1, 1)->setValue(QStringLiteral("Hidden"));
    Velto::TableLib::TableCell *corner = table.createCell(2, 2);
    corner->setValue(QStringLiteral("Corner"));
    // One value carries both directions. The exporter splits it into paragraph alignment 3 and
    // vertical anchor 3, which are checked separately below.
    corner->setWholeAlignment_p(Velto::Global::Enums::Alignment(
        Velto::Global::Enums::AlignRight | Velto::Global::Enums::AlignVCenter));
    QFont bold;
    // DemiBold is lighter than QFont::Bold, yet it has to come out as bold, SetBold(-1).
    bold.setWeight(QFont::DemiBold);
    bold.setItalic(true);
    corner->setFont_p(bold);
    Velto::TableLib::TableCell *both = table.createCell(0, 2);
    both->setValue(QStringLiteral("Both"));
    both->setWholeAlignment_p(
        Velto::Global::Enums::Alignment(Velto::Global::Enums::AlignLeft | Velto::Global::Enums::AlignRight));
    // The idea receives the table as XML text, so this has to come after the last change to a
    // cell; a later one would not reach the export.
    central->setTableXML_p(table.toXmlString());

    exportDocument(&doc);
    const QStringList &calls = m_script->calls;
    QVERIFY(calls.contains(pptShapes + ".AddTable(3,3,0,0,0,0)"));
    // Cells are written row by row, which puts the one at (0,2) before the one at (2,2), although
    // it was created last.
    QCOMPARE(calls.filter(pptCell + ".Shape.TextFrame.TextRange.SetText("),
        QStringList({ pptCell + ".Shape.TextFrame.TextRange.SetText(Merged)",
            pptCell + ".Shape.TextFrame.TextRange.SetText(Both)",
            pptCell + ".Shape.TextFrame.TextRange.SetText(Corner)" }));
    QVERIFY(calls.filter("Hidden").isEmpty());
    QCOMPARE(calls.filter(".Merge("), QStringList({ pptCell + ".Merge(@" + pptCell + ")" }));
    const int merge = calls.indexOf(pptCell + ".Merge(@" + pptCell + ")");
    // An object argument is recorded as @ and its path, so the Merge call does not say which cells
    // it joined. The two Cell calls just before it do: the cell at row 1, column 1 and the far
    // corner at 1 + 2 - 1 = 2 in both directions.
    QCOMPARE(calls.mid(merge - 2, 2),
        QStringList({ pptShapes + ".AddTable.Table.Cell(1,1)", pptShapes + ".AddTable.Table.Cell(2,2)" }));
    // Left wins over right; right and vertically centred.
    const QStringList alignments = calls.filter(".ParagraphFormat.Alignment(");
    // The last two alignment calls belong to the last two cells written, Both and Corner.
    QCOMPARE(alignments.mid(alignments.size() - 2),
        QStringList({ pptCell + ".Shape.TextFrame.TextRange.ParagraphFormat.Alignment(1)",
            pptCell + ".Shape.TextFrame.TextRange.ParagraphFormat.Alignment(3)" }));
    QVERIFY(calls.contains(pptCell + ".Shape.TextFrame.SetVerticalAnchor(3)"));
    const QString font = pptCell + ".Shape.TextFrame.TextRange.Font.";
    // Corner is the one bold cell, so the first SetBold(-1) marks the start of its font calls.
    const int corners = calls.indexOf(font + "SetBold(-1)");
    QVERIFY(corners > 0);
    QCOMPARE(calls.mid(corners, 3),
        QStringList({ font + "SetBold(-1)", font + "SetUnderline(0)", font + "SetItalic(-1)" }));
    // The other two written cells have bold switched off explicitly, so the font is set for plain
    // cells too.
    QCOMPARE(calls.filter(font + "SetBold(0)").size(), 2);
}

void TestPowerPointExporter::farApartCellsMakeASmallTable()
{
    // Cells at A1 and XFD1048576: the rows and columns between are one each, not 1.7e10 positions.
    LiveDocument doc;
    IdeaNode *central = doc.addIdea(code(IdeaNode::TableIdea));
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(QStringLiteral("Far"));
    QFile fixture(QStringLiteral(VELTO_TEST_DATA_DIR "/tables/regressions/gridlimit.xml"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    central->setTableXML_p(QString::fromUtf8(fixture.readAll()));
    exportDocument(&doc);
    const QStringList &calls = m_script->calls;
    // Row 1, the empty rows up to 1048575 taken together and row 1048576 make three rows. The
    // columns A, B to XFC and XFD shrink to three in the same way, and the far cell lands at
    // (3,3).
    QVERIFY(calls.contains(pptShapes + ".AddTable(3,3,0,0,0,0)"));
    QVERIFY(calls.contains(pptShapes + ".AddTable.Table.Cell(3,3)"));
    QVERIFY(calls.contains(pptCell + ".Shape.TextFrame.TextRange.SetText(last)"));
}

void TestPowerPointExporter::tableOfContentsRows()
{
    SlideDocument slides;
    exportDocument(&slides.doc);
    const QStringList &calls = m_script->calls;
    // The central idea is dropped from the entries; every row is centred vertically, not aligned.
    const QStringList added = calls.filter(".AddTable(");
    QVERIFY(!added.isEmpty());
    // Cuts the row count out of the recorded text: from "AddTable(7,2,0,0,0,0)" the first section
    // takes what follows the bracket and the second takes the 7. The contents idea comes before
    // the table idea, so the first AddTable is its own.
    const int rows = added.first().section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0).toInt();
    QVERIFY(rows >= 1);
    // The count runs over the whole export and still equals the contents' rows, so the empty table
    // of the idea Levels adds no anchor call.
    QCOMPARE(calls.filter(pptCell + ".Shape.TextFrame.SetVerticalAnchor(3)").size(), rows);
    QVERIFY(!calls.contains(pptCell + ".Shape.TextFrame.TextRange.SetText(Rivers)"));
    QVERIFY(calls.contains(pptCell + ".Shape.TextFrame.TextRange.SetText(Sources)"));

    // Without entries the body stays empty: no table of no rows.
    m_script->calls.clear();
    LiveDocument doc;
    IdeaNode *toc = doc.addIdea(code(IdeaNode::TocIdea));
    toc->setCentralIdea_p(0, true, false);
    exportDocument(&doc);
    QCOMPARE(m_script->calls.filter(".AddTable(").size(), 0);
    QCOMPARE(slideAdds(m_script->calls), QStringList({ pptSlides + ".Add(1,4)" }));
}

void TestPowerPointExporter::picturesAndCaptions()
{
    SlideDocument slides;
    // The two positions are the shape's answers, and the same numbers have to come back as
    // arguments of AddPicture: the picture is placed where the shape stands.
    m_script->properties.insert(pptShapes + ".Item.Left", 281.5);
    m_script->properties.insert(pptShapes + ".Item.Top", 21.5);
    exportDocument(&slides.doc);
    const QStringList pictures = m_script->calls.filter(".AddPicture(");
    QCOMPARE(pictures.size(), 2);
    // The name of the temporary file is not known beforehand, so the check covers the folder in
    // front of it and the ending with the position behind it.
    for (const QString &picture : pictures) {
        QVERIFY2(picture.startsWith(pptShapes + ".AddPicture(" + m_temp.path() + "/"), qPrintable(picture));
        QVERIFY2(picture.endsWith(".png,0,-1,281.5,21.5,0,0)"), qPrintable(picture));
    }
    QCOMPARE(m_script->calls.filter(".AddPicture.SetTitle("),
        QStringList(
            { pptShapes + ".AddPicture.SetTitle(Photo)", pptShapes + ".AddPicture.SetTitle(Bare photo)" }));
    // The caption goes to item 3 of the captioned picture's slide only.
    QCOMPARE(m_script->calls.filter(pptShapes + ".Item(3)").size(), 1);
    QVERIFY(m_script->calls.contains(pptRange + ".SetText(A red photo)"));

    // A picture idea without a picture: its layout and title, no picture and no caption.
    m_script->calls.clear();
    // Only the images are taken away; the caption of child 3 is still set. It goes on choosing
    // layout 35, but is not written without a picture.
    slides.children.at(3)->setImage_p(QImage());
    slides.children.at(4)->setImage_p(QImage());
    exportDocument(&slides.doc);
    QCOMPARE(m_script->calls.filter(".AddPicture(").size(), 0);
    QVERIFY(m_script->calls.contains(pptSlides + ".Add(1,35)"));
    QVERIFY(m_script->calls.contains(pptRange + ".SetText(Photo)"));
    QVERIFY(!m_script->calls.contains(pptRange + ".SetText(A red photo)"));
}

void TestPowerPointExporter::progressAndFactory()
{
    SlideDocument slides;
    // Goes through the factory, unlike the other tests, to show that type number 25 yields this
    // exporter. The caller owns the result.
    const std::unique_ptr<DocExporter> exporter(createExporter(25, QString()));
    QVERIFY(dynamic_cast<PowerPointExporter *>(exporter.get()));
    // The signal is overloaded, so qOverload names the version with a text and a number. The spy
    // must exist before the export to catch the messages.
    QSignalSpy status(exporter.get(), qOverload<const QString &, int>(&Velto::UIUtil::LogClient::message));
    exporter->exportFile(target(), &slides.doc);
    QCOMPARE(status.size(), 2);
    QCOMPARE(status.at(0).at(0).toString(), QStringLiteral("Launching Microsoft PowerPoint..."));
    QCOMPARE(status.at(1).at(0).toString(), QStringLiteral("Making PowerPoint presentation..."));
    QCOMPARE(status.at(1).at(1).toInt(), 0);
    // The exporter still knows the name of its working folder after the export, while the folder
    // itself is gone from the disk.
    QVERIFY(!static_cast<PowerPointExporter *>(exporter.get())->workingFolder().isEmpty());
    QVERIFY(!QFileInfo::exists(static_cast<PowerPointExporter *>(exporter.get())->workingFolder()));
}

// A null document returns quietly and a layer out of range throws. Both happen before an
// automation object is created, so the script's counter stays at 0 and no file appears.
void TestPowerPointExporter::nothingForNullDocumentAndInvalidLayer()
{
    PowerPointExporter exporter;
    exporter.exportFile(target(), nullptr);
    SlideDocument slides;
    exporter.setLayer(5);
    QVERIFY_EXCEPTION_THROWN(exporter.exportFile(target(), &slides.doc), Velto::Util::Exception);
    QCOMPARE(m_script->created, 0);
    QVERIFY(!QFileInfo::exists(target()));
}

void TestPowerPointExporter::launchFailureHasNoContextLine()
{
    // Replaces the factory set by init() for this test. cleanup() takes it out again afterwards.
    Velto::Platform::setAutomationFactory([](const QString &) { return nullptr; });
    SlideDocument slides;
    PowerPointExporter exporter;
    try {
        exporter.exportFile(target(), &slides.doc);
        // QFAIL records the failure and returns from the function, so it is not caught by the
        // handler below.
        QFAIL("no failure");
    } catch (const Velto::Util::Exception &e) {
        // Only this message is expected, without the line naming the target file that
        // failuresCloseAndClean() expects in front of its messages.
        QCOMPARE(
            e.message(), QStringLiteral("Failed to launch Microsoft PowerPoint, is PowerPoint installed?"));
        QCOMPARE(e.code(), 0x80000000u);
    }
    QCOMPARE(tempEntries(), QStringList());
}

// Each row names the path that answers null, an error text PowerPoint reports for it, and the
// message expected after the line with the file name. An empty path stands for the case where the
// target is already open.
void TestPowerPointExporter::failuresCloseAndClean_data()
{
    QTest::addColumn<QString>("nullPath");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("message");
    const QString table = pptShapes + ".AddTable";
    QTest::newRow("presentations") << "PowerPoint.Presentations"
                                   << ""
                                   << "Failed to access Presentations object.";
    QTest::newRow("target open") << ""
                                 << ""
                                 << "File is currently open (probably in PowerPoint, please close it first).";
    QTest::newRow("add") << "PowerPoint.Presentations.Add"
                         << ""
                         << "Failed to add Presentation object.";
    QTest::newRow("slides") << pptSlides << ""
                            << "Failed to access Slides object.";
    QTest::newRow("slide") << pptSlide << ""
                           << "Failed to add Slide.";
    QTest::newRow("shapes") << pptShapes << ""
                            << "Failed to access Shapes object.";
    QTest::newRow("item") << pptShapes + ".Item"
                          << ""
                          << "Failed to access Item 1 on the slide.";
    QTest::newRow("text frame") << pptShapes + ".Item.TextFrame"
                                << ""
                                << "Failed to access TextFrame object.";
    QTest::newRow("text range") << pptShapes + ".Item.TextFrame.TextRange"
                                << ""
                                << "Failed to access TextRange object.";
    QTest::newRow("table shape") << table << ""
                                 << "Failed to add table shape.";
    QTest::newRow("table object") << table + ".Table"
                                  << ""
                                  << "Failed to access table after having added it??";
    QTest::newRow("cell") << table + ".Table.Cell"
                          << ""
                          << "Failed to access cell (1,1) of table.";
    QTest::newRow("picture") << pptShapes + ".AddPicture"
                             << ""
                             << "Failed to add picture.";
    // This row and the next fail at the same call. With a reported text that text becomes the
    // message; without one the exporter uses its own.
    QTest::newRow("save reported") << "PowerPoint.Presentations.Add.SaveAs"
                                   << "disk full"
                                   << "disk full";
    QTest::newRow("save wrote nothing") << "PowerPoint.Presentations.Add.SaveAs"
                                        << ""
                                        << "PowerPoint wrote no file.";
}

void TestPowerPointExporter::failuresCloseAndClean()
{
    QFETCH(QString, nullPath);
    QFETCH(QString, reported);
    QFETCH(QString, message);
    // init() made the look-up of the target's name answer null. Taking that back makes it answer
    // an object, as if the file were open in PowerPoint.
    if (nullPath.isEmpty())
        m_script->nulls.remove(QStringLiteral("PowerPoint.Presentations.Item"));
    else
        m_script->nulls << nullPath;
    if (!reported.isEmpty())
        m_script->failures.insert(nullPath, reported);
    SlideDocument slides;
    PowerPointExporter exporter;
    try {
        exporter.exportFile(target(), &slides.doc);
        QFAIL("no failure");
    } catch (const Velto::Util::Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Failed to write file '%1'.\n").arg(target()) + message);
        QCOMPARE(e.code(), 0x80000000u);
    }
    const QStringList &calls = m_script->calls;
    // There is a presentation to close only if Add was called and did not itself answer null. The
    // rows that fail earlier must not record a Close at all.
    const bool added
        = calls.contains("PowerPoint.Presentations.Add(0)") && nullPath != "PowerPoint.Presentations.Add";
    QCOMPARE(calls.contains("PowerPoint.Presentations.Add.Close()"), added);
    if (added)
        QCOMPARE(calls.constLast(), QStringLiteral("PowerPoint.Presentations.Add.Close()"));
    // Whatever step failed, neither the working folder nor a target file may be left behind.
    QCOMPARE(tempEntries(), QStringList());
    QVERIFY(!QFileInfo::exists(target()));
}

// The class with Q_OBJECT is declared in this .cpp file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TestPowerPointExporter)
#include "tst_powerpointexporter.moc"
