// The "Reference Selection" dialog over a real document: its pages per feature, the idea trees and
// the image and table lists, and what each way of leaving it answers.
#include "document/chaindocument.h"
#include "document/livedocument.h"
#include "references/ui/selectiondialogwork.h"

#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"
#include "foundation/features/features.h"
#include "foundation/kernel/singleton.h"
#include "icons/pixmapdatabase.h"
#include "references/model/bibutils.h"
#include "references/ui/refselectiondialogimpl.h"
#include "widgets/dialogscript.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using Velto::Document::IdeaNode;
using Velto::RefMan::RefSelection;
using Velto::RefMan::RefSelectionDialogImpl;
using Velto::UIUtil::DialogScript;
namespace BU = Velto::BibRefLib::BibUtils;
namespace Features = Velto::FeatureMan;

namespace {

// Turns a subtype of IdeaNode into the type code that addIdea() and addChildren() take. Each idea
// of the fixture is made through it.
int code(int subtype)
{
    return IdeaNode::typeCodeOf(subtype);
}

// A central idea "Essay" with the text ideas "One" (the target) and "<b>Bold</b>", a table below each
// of them (numbered in the order unlike their order in the document), an image and a bibliography with
// two references; a second central idea "Notes".
struct EssayDocument
{
    // Builds the tree from the top down, since addChildren() needs the parent it adds to. The
    // tests count rows and compare titles exactly, so another idea here changes the five sections,
    // the two tables or the one image they expect.
    EssayDocument()
    {
        central = doc.addIdea(code(IdeaNode::TextIdea));
        central->setTitle_p(QStringLiteral("Essay"));
        central->setCentralIdea_p(0, true, false);
        // The order of this list fixes the indexes used below: 0 is the target, 1 the idea with
        // markup in its title, 2 the image and 3 the bibliography.
        const QList<IdeaNode *> below = doc.addChildren(central,
            { code(IdeaNode::TextIdea), code(IdeaNode::TextIdea), code(IdeaNode::ImageIdea),
                code(IdeaNode::BibliographyIdea) });
        target = below.at(0);
        target->setTitle_p(QStringLiteral("One"));
        // The tags are part of the title. The tree test expects them back as typed, which would
        // fail if a row dropped or interpreted them.
        below.at(1)->setTitle_p(QStringLiteral("<b>Bold</b>"));
        // Made first, but numbered after the other: below the second text idea.
        tableLate = doc.addChildren(below.at(1), { code(IdeaNode::TableIdea) }).first();
        tableEarly = doc.addChildren(target, { code(IdeaNode::TableIdea) }).first();
        tableLate->setTitle_p(QStringLiteral("Late table"));
        tableEarly->setTitle_p(QStringLiteral("Early table"));
        image = below.at(2);
        image->setTitle_p(QStringLiteral("Picture"));
        bibliography = below.at(3);
        bibliography->setTitle_p(QStringLiteral("References"));
        const QList<IdeaNode *> refs
            = doc.addChildren(bibliography, { code(IdeaNode::ReferenceIdea), code(IdeaNode::ReferenceIdea) });
        longRef = refs.at(0);
        longRef->setTitle_p(QStringLiteral("Melville"));
        // 31 characters are one more than the dialog shows: the expected cell is 30 times "a"
        // followed by "...". The title below is one too long in the same way.
        longRef->setRefFieldValue_p(BU::FieldAuthor, QString(31, QLatin1Char('a')));
        longRef->setRefFieldValue_p(BU::FieldYear, QStringLiteral("1851"));
        longRef->setRefFieldValue_p(BU::FieldTitle, QString(31, QLatin1Char('t')));
        shortRef = refs.at(1);
        shortRef->setTitle_p(QStringLiteral("Twain"));
        // Exactly 30 characters, the longest text that stays uncut. With the 31 of the other
        // reference this pins both sides of the limit. No year is set, so that the empty year cell
        // is covered as well.
        shortRef->setRefFieldValue_p(BU::FieldAuthor, QString(30, QLatin1Char('b')));
        shortRef->setRefFieldValue_p(BU::FieldTitle, QString(30, QLatin1Char('u')));
        IdeaNode *notes = doc.addIdea(code(IdeaNode::TextIdea));
        notes->setTitle_p(QStringLiteral("Notes"));
        notes->setCentralIdea_p(0, true, false);
        // The steps above are only preparation; the tests start with an empty undo stack.
        doc.undoStack()->clear();
    }

    // Holds the ideas that the pointers below refer to. They are plain pointers and are not
    // cleared when a test deletes an idea, as one does with longRef.
    LiveDocument doc;
    IdeaNode *central;
    IdeaNode *target;
    IdeaNode *tableLate;
    IdeaNode *tableEarly;
    IdeaNode *image;
    IdeaNode *bibliography;
    IdeaNode *longRef;
    IdeaNode *shortRef;
};

// The texts of a tree, each row indented by its depth.
QStringList treeTexts(const QTreeWidget *tree, int column = 0)
{
    QStringList texts;
    // An explicit stack takes the place of recursion. Rows are pushed from last to first, so that
    // takeLast() returns them in display order, each parent directly before its children: "Essay",
    // then its sections, then "Notes".
    QVector<QPair<const QTreeWidgetItem *, int>> pending;
    for (int row = tree->topLevelItemCount() - 1; row >= 0; --row)
        pending.append({ tree->topLevelItem(row), 0 });
    while (!pending.isEmpty()) {
        const auto [item, depth] = pending.takeLast();
        // The indentation is added even to an empty cell. A reference without a year therefore
        // gives two spaces, while the top row gives an empty string.
        texts << QString(depth * 2, QLatin1Char(' ')) + item->text(column);
        for (int row = item->childCount() - 1; row >= 0; --row)
            pending.append({ item->child(row), depth + 1 });
    }
    return texts;
}

// Compares only the end of the text, because a section row has its number in front of the title,
// and searches all levels. The first match wins; without a match value(0) gives a null pointer.
QTreeWidgetItem *findRow(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchEndsWith | Qt::MatchRecursive);
    return found.value(0);
}

QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Reads the features of the named set and not those in force, so that cleanup() gets the full set
// back even after a test has overridden it.
Features::Features masterFeatures()
{
    return Features::FeatureManager::featureSetFeatures(Features::FeatureManager::VeltoMasterSet);
}

} // namespace

// Tests of the contents build the dialog directly and look its widgets up by object name. Tests of
// the answer go through run() and leave the dialog by script. Each test makes its own document;
// the features and the icon database are shared by the whole process.
class TestRefSelectionDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void formHasFourPagesAndTheirTexts();
    void pagesOfSwitchedOffFeaturesAreRemoved();
    void withoutNewFlagsTheButtonsHideAndTheLabelsSay();
    void treesListIdeasAndReferencesInTheirOrder();
    void listsHoldSiblingsByHeadingNumber();
    void leavingTheDialog_data();
    void leavingTheDialog();
    void anIdeaDeletedWhileOpenIsNotChosen();
    void deeplyNestedIdeasFill();
};

// Runs once, before the first test. The full feature set is what gives the dialog its four pages,
// and the form test requires an icon on each of their tabs.
void TestRefSelectionDialog::initTestCase()
{
    Features::FeatureManager::create(Features::FeatureManager::VeltoMasterSet);
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
}

// QtTest calls this after each test, also after one that stopped at a failed check. The features
// switched off in one test therefore do not reach the next.
void TestRefSelectionDialog::cleanup()
{
    Features::FeatureManager::overrideFeatures(masterFeatures());
}

// By now the dialogs and documents are gone, as they are locals of the tests, so nothing of theirs
// outlives the singletons.
void TestRefSelectionDialog::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// All three flags for new items are set here, which brings the "New..." buttons and the label
// texts that mention them. The case without the flags has its own test.
void TestRefSelectionDialog::formHasFourPagesAndTheirTexts()
{
    EssayDocument essay;
    RefSelectionDialogImpl dialog(nullptr, essay.target, 0, true, true, true);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Reference Selection"));
    QCOMPARE(dialog.size(), QSize(487, 286));
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    QStringList titles;
    for (int page = 0; page < tabs->count(); ++page) {
        titles << tabs->tabText(page);
        QVERIFY(!tabs->tabIcon(page).isNull());
    }
    QCOMPARE(titles, QStringList({ "&Text Ideas", "&Bibliographic References", "I&mages", "&Tables" }));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("messageTL_2"))->text(),
        QStringLiteral("Double-click on idea to insert a refence to it."));
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("bibRefMessageL"))->text().contains("<i>New...</i>"));
    // Four columns: the title of the reference, then author, year and title field, as the tree
    // test reads them from columns 0 to 3.
    auto *refs = dialog.findChild<QTreeWidget *>(QStringLiteral("bibRefsTW"));
    QCOMPARE(refs->columnCount(), 4);
    QCOMPARE(refs->headerItem()->text(0), QStringLiteral("Reference"));
    QCOMPARE(dialog.findChild<QTreeWidget *>(QStringLiteral("textIdeasTW"))->headerItem()->text(0),
        QStringLiteral("Section"));
    for (const char *name : { "newBibRefPB", "newImagePB", "newTablePB" })
        QCOMPARE(dialog.findChild<QPushButton *>(QLatin1String(name))->text(), QStringLiteral("&New..."));
}

// Features 152 and 114 take the bibliography and table pages away, and 115 the image page. The
// text page is what remains in the end, even though all three flags for new items are set.
void TestRefSelectionDialog::pagesOfSwitchedOffFeaturesAreRemoved()
{
    EssayDocument essay;
    Features::Features features = masterFeatures();
    features.setFeature(152, false);
    features.setFeature(114, false);
    // Has to be in force before the dialog is made. The second step builds a new dialog too, so
    // nothing is said here about an open dialog following a change.
    Features::FeatureManager::overrideFeatures(features);
    {
        RefSelectionDialogImpl dialog(nullptr, essay.target, 0, true, true, true);
        auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("&Text Ideas"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("I&mages"));
    }
    // The local set still has 152 and 114 switched off, so three features are off now and one page
    // is left.
    features.setFeature(115, false);
    Features::FeatureManager::overrideFeatures(features);
    RefSelectionDialogImpl dialog(nullptr, essay.target, 0, true, true, true);
    QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->count(), 1);
}

void TestRefSelectionDialog::withoutNewFlagsTheButtonsHideAndTheLabelsSay()
{
    EssayDocument essay;
    RefSelectionDialogImpl dialog(nullptr, essay.target, 0, false, false, false);
    dialog.show();
    const QList<QPair<const char *, const char *>> pages { { "newBibRefPB", "bibRefMessageL" },
        { "newImagePB", "imageMessageL" }, { "newTablePB", "tableMessageL" } };
    // Matched by position with the pages above: label 0 belongs to the reference page, 1 to the
    // images and 2 to the tables.
    const QStringList labels { "Double-click to insert bibliographic reference.",
        "Double-click to insert reference to the selected image.",
        "Double-click to insert reference to the selected table." };
    for (int page = 0; page < pages.size(); ++page) {
        // isHidden() reports a button that was hidden itself. isVisible() would be false as well
        // for a shown button on a tab that is not in front, and so would prove nothing.
        QVERIFY(dialog.findChild<QPushButton *>(QLatin1String(pages.at(page).first))->isHidden());
        QCOMPARE(dialog.findChild<QLabel *>(QLatin1String(pages.at(page).second))->text(), labels.at(page));
    }
}

void TestRefSelectionDialog::treesListIdeasAndReferencesInTheirOrder()
{
    EssayDocument essay;
    RefSelectionDialogImpl dialog(nullptr, essay.target, 0, true, true, true);
    auto *ideas = dialog.findChild<QTreeWidget *>(QStringLiteral("textIdeasTW"));
    // Central ideas without number, the ideas below with theirs; objects are no sections. Titles are
    // plain text.
    const QStringList texts = treeTexts(ideas);
    // Two central ideas and three ideas below "Essay". The image, the two tables and the two
    // references are missing from this tree; they have pages of their own.
    QCOMPARE(texts.size(), 5);
    QCOMPARE(texts.at(0), QStringLiteral("Essay"));
    // The two spaces come from treeTexts() for depth 1, the digit is the number of the section.
    // Start and end are compared separately, which leaves the characters between number and title
    // open.
    QVERIFY(texts.at(1).startsWith("  1"));
    QVERIFY(texts.at(1).endsWith(" One"));
    QVERIFY(texts.at(2).startsWith("  2"));
    QVERIFY(texts.at(2).endsWith(" <b>Bold</b>"));
    QVERIFY(texts.at(3).endsWith(" References"));
    QCOMPARE(texts.at(4), QStringLiteral("Notes"));
    QVERIFY(ideas->topLevelItem(0)->isExpanded());

    // The bibliography stands on top though it is no central idea; author and title are cut after 30
    // characters.
    auto *refs = dialog.findChild<QTreeWidget *>(QStringLiteral("bibRefsTW"));
    QCOMPARE(treeTexts(refs), QStringList({ "References", "  Melville", "  Twain" }));
    QCOMPARE(
        treeTexts(refs, 1), QStringList({ "", "  " + QString(30, 'a') + "...", "  " + QString(30, 'b') }));
    QCOMPARE(treeTexts(refs, 2), QStringList({ "", "  1851", "  " }));
    QCOMPARE(
        treeTexts(refs, 3), QStringList({ "", "  " + QString(30, 't') + "...", "  " + QString(30, 'u') }));
    // The row carries the id of its idea in column 0, which ties it to the idea without relying on
    // the title shown.
    QCOMPARE(findRow(refs, "Twain")->data(0, Qt::UserRole).toString(), essay.shortRef->id().toString());
}

// "Late table" was made first, but stands below the second section, and "Early table" below the
// first. An order by creation would swap the two rows. The ids are checked too, so that a right
// text on a wrong idea fails.
void TestRefSelectionDialog::listsHoldSiblingsByHeadingNumber()
{
    EssayDocument essay;
    RefSelectionDialogImpl dialog(nullptr, essay.target, 0, true, true, true);
    auto *tables = dialog.findChild<QListWidget *>(QStringLiteral("tableRefsLW"));
    QCOMPARE(listTexts(tables), QStringList({ "Early table", "Late table" }));
    QCOMPARE(tables->item(0)->data(Qt::UserRole).toString(), essay.tableEarly->id().toString());
    auto *images = dialog.findChild<QListWidget *>(QStringLiteral("imageRefsLW"));
    QCOMPARE(listTexts(images), QStringList({ "Picture" }));
    QCOMPARE(images->item(0)->data(Qt::UserRole).toString(), essay.image->id().toString());
}

// An empty row text stands for a press on the button, an empty widget name for closing the window.
// The chosen idea is given by name, because its document is only made when the test runs. A chosen
// idea answers kind 1, each "New..." button a value of its own and closing -1.
void TestRefSelectionDialog::leavingTheDialog_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("double-click a section") << "textIdeasTW"
                                            << "One" << 1 << "target";
    QTest::newRow("double-click a reference") << "bibRefsTW"
                                              << "Twain" << 1 << "shortRef";
    QTest::newRow("double-click an image") << "imageRefsLW"
                                           << "Picture" << 1 << "image";
    QTest::newRow("double-click a table") << "tableRefsLW"
                                          << "Late table" << 1 << "tableLate";
    QTest::newRow("new reference") << "newBibRefPB"
                                   << "" << 16 << "";
    QTest::newRow("new image") << "newImagePB"
                               << "" << 128 << "";
    QTest::newRow("new table") << "newTablePB"
                               << "" << 32 << "";
    QTest::newRow("close the window") << ""
                                      << "" << -1 << "";
}

// The same four names as in the table lead to the ideas of this run's document. The script is set
// up before run() is called, because run() returns only after the dialog has been left.
void TestRefSelectionDialog::leavingTheDialog()
{
    QFETCH(QString, widget);
    QFETCH(QString, row);
    QFETCH(int, kind);
    QFETCH(QString, chosen);
    EssayDocument essay;
    const QHash<QString, IdeaNode *> ideas { { "target", essay.target }, { "shortRef", essay.shortRef },
        { "image", essay.image }, { "tableLate", essay.tableLate } };
    DialogScript script;
    script.handleDialog([&](QDialog *dialog) { workSelectionDialog(dialog, widget, row); });
    const RefSelection selection = RefSelectionDialogImpl::run(nullptr, essay.target, true, true, true);
    QCOMPARE(script.dialogs().size(), 1);
    QCOMPARE(script.dialogs().first().title, QStringLiteral("Reference Selection"));
    QCOMPARE(selection.kind, kind);
    // Buttons and closing leave the id null; a double-click has to return the id of exactly the
    // idea named in the table.
    QCOMPARE(selection.id, chosen.isEmpty() ? QUuid() : ideas.value(chosen)->id());
}

// The reference is deleted after the dialog has been filled, and its old row is then worked. The
// answer still has kind 1, but a null id, so a caller has to look at the id and not only at the
// kind.
void TestRefSelectionDialog::anIdeaDeletedWhileOpenIsNotChosen()
{
    EssayDocument essay;
    DialogScript script;
    script.handleDialog([&](QDialog *dialog) {
        essay.doc.documentNode()->deleteChild(essay.longRef);
        workSelectionDialog(dialog, QStringLiteral("bibRefsTW"), QStringLiteral("Melville"));
    });
    const RefSelection selection = RefSelectionDialogImpl::run(nullptr, essay.target, true, true, true);
    QCOMPARE(selection.kind, 1);
    QVERIFY(selection.id.isNull());
}

// A chain of 10001 ideas, each below the one before. Code that fills the tree by calling itself
// once per level would need as many nested calls.
void TestRefSelectionDialog::deeplyNestedIdeasFill()
{
    const int depth = 10000;
    const std::unique_ptr<Velto::Document::DocumentObj> doc = ChainDocument::make(depth + 1);
    IdeaNode *deepest = nullptr;
    // The last idea among the child nodes is taken as the deepest. The check of the last row's
    // title confirms that the chain ends with it.
    for (Velto::Document::Node *node : doc->documentNode()->childNodes()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(node))
            deepest = idea;
    }
    QVERIFY(deepest);
    // Declared after the document and so destroyed before it.
    RefSelectionDialogImpl dialog(nullptr, deepest, 0, true, true, true);
    auto *ideas = dialog.findChild<QTreeWidget *>(QStringLiteral("textIdeasTW"));
    QCOMPARE(ideas->topLevelItemCount(), 1);
    const QTreeWidgetItem *item = ideas->topLevelItem(0);
    int rows = 1;
    // Goes down while a row has exactly one child. A missing level or a branch ends the walk
    // early, and the count then falls short of 10001.
    while (item->childCount() == 1) {
        item = item->child(0);
        ++rows;
    }
    QCOMPARE(rows, depth + 1);
    // The names count from 0: the last of the 10001 rows is "step 10000".
    QVERIFY(item->text(0).endsWith(QStringLiteral("step %1").arg(depth)));
}

QTEST_MAIN(TestRefSelectionDialog)
#include "tst_refselectiondialog.moc"
