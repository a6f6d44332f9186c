/*
 * Builds a document with two idea trees of known word counts, opens the properties dialog on it
 * and checks the rows, texts and spin box editors of the dialog's word count tree. Each test makes
 * its own WordCountDocument first and the dialog second, so the dialog starts from finished
 * counts. In the tree, column 1 holds the count and its share, column 2 the required count and
 * column 3 the percentage reached. main passes sandboxTmp to the test runner, and initTestCase
 * then uses its content as the temporary folder.
 */
#include "propertiesfixture.h"

#include "docman/properties/ideawordcounttreewidgetitem.h"
#include "document/undo/documentundostack.h"

#include <QApplication>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

using Velto::DocLib::DocumentPropertiesDialog;
using Velto::Document::IdeaNode;

namespace {

QByteArray sandboxTmp;

// The words are joined by single blanks, so a count of 3 gives "word word word" and 0 gives an
// empty string.
QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("word"));
    return list.join(QLatin1Char(' '));
}

// A text idea of one title word and `textWords` more in its text.
void giveWords(IdeaNode *idea, const QString &title, int textWords)
{
    // With a one-word title the idea counts textWords + 1 words. For 0 text words the text is
    // cleared rather than set to an empty paragraph.
    idea->setHasSeparateTitle_p(true);
    idea->setTitle_p(title);
    idea->setText_p(textWords > 0 ? QStringLiteral("<p>%1</p>").arg(words(textWords)) : QString());
}

// Rivers (200 words): Alpha (50), Beta (100), a hyperlink with a text idea below it; and Lakes, a tree
// without words.
struct WordCountDocument
{
    LiveDocument document;
    IdeaNode *rivers = nullptr;
    IdeaNode *alpha = nullptr;
    IdeaNode *beta = nullptr;
    IdeaNode *link = nullptr;
    IdeaNode *belowLink = nullptr;
    IdeaNode *alphaChild = nullptr;
    IdeaNode *lakes = nullptr;

    // The counts add up from below: Delta has 1 + 29 = 30 words, Alpha 1 + 19 = 20 of its own and
    // so 50 with Delta, Beta 1 + 99 = 100, and Rivers 1 + 49 = 50 of its own, which makes 200 for
    // the tree. Changing one text changes the expected values in several tests.
    WordCountDocument()
    {
        rivers = document.addIdea();
        rivers->setCentralIdea_p(0, true, false);
        const QList<IdeaNode *> branches
            = document.addChildren(rivers, { 4873, 4873, IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea) });
        alpha = branches[0];
        beta = branches[1];
        link = branches[2];
        alphaChild = document.addChildren(alpha, { 4873 }).first();
        belowLink = document.addChildren(link, { 4873 }).first();
        giveWords(rivers, QStringLiteral("Rivers"), 49);
        giveWords(alpha, QStringLiteral("Alpha"), 19);
        giveWords(alphaChild, QStringLiteral("Delta"), 29);
        giveWords(beta, QStringLiteral("Beta"), 99);
        // Without title or text this idea adds nothing, so leaving out its row does not disturb
        // the total of 200.
        giveWords(belowLink, QString(), 0);
        // Runs after the texts of the tree are set, because the tests read the subtree counts and
        // not the texts.
        rivers->recalculateTreeWordCount(0);

        lakes = document.addIdea();
        lakes->setCentralIdea_p(0, true, false);
        giveWords(lakes, QString(), 0);
        lakes->recalculateTreeWordCount(0);
        // The tests count undo steps from zero, so the steps of the set-up must not remain on the
        // stack.
        document.undoStack()->clear();
    }
};

// Returns null when the cell opens no editor. The view deletes a closed editor later, through the
// event loop, so an earlier spin box can still be a child of the viewport; the last child is the
// one just opened.
QSpinBox *openEditor(QTreeWidget *tree, QTreeWidgetItem *item, int column)
{
    tree->setCurrentItem(item, column);
    tree->editItem(item, column);
    const QList<QSpinBox *> editors = tree->viewport()->findChildren<QSpinBox *>();
    return editors.isEmpty() ? nullptr : editors.last();
}

} // namespace

class TestIdeaWordCounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void sectionsFollowTheTextIdeasOfEachTree();
    void wordCountsShowTheirShareOfTheTree();
    void requiredColumns_data();
    void requiredColumns();
    void editorsOpenOnlyForTheTargets_data();
    void editorsOpenOnlyForTheTargets();
    void editedRequiredCountUpdatesTheShares();
    void requiredColumnsHiddenWithoutTheFeature();
};

void TestIdeaWordCounts::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    PropertiesFixture::startUp();
}

void TestIdeaWordCounts::sectionsFollowTheTextIdeasOfEachTree()
{
    WordCountDocument fixture;
    QCOMPARE(fixture.rivers->subtreeWordCount(0), 200);
    DocumentPropertiesDialog dialog(&fixture.document);
    QTreeWidget *tree = dialog.ideaWordCountTW;
    QCOMPARE(tree->headerItem()->text(3), QStringLiteral("% of Required Word Count"));
    QCOMPARE(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *rivers = tree->topLevelItem(0);
    QCOMPARE(rivers->text(0), QStringLiteral("Rivers"));
    // Lakes was given no title, so its row exists but its text is empty.
    QCOMPARE(tree->topLevelItem(1)->text(0), QString());
    // The hyperlink and the idea below it are left out.
    QCOMPARE(rivers->childCount(), 2);
    QCOMPARE(rivers->child(0)->text(0), QStringLiteral("1. Alpha"));
    QCOMPARE(rivers->child(1)->text(0), QStringLiteral("2. Beta"));
    QCOMPARE(rivers->child(0)->childCount(), 1);
    QVERIFY(rivers->child(0)->child(0)->text(0).endsWith(QLatin1String(" Delta")));
    QVERIFY(rivers->child(0)->isExpanded());
}

void TestIdeaWordCounts::wordCountsShowTheirShareOfTheTree()
{
    WordCountDocument fixture;
    DocumentPropertiesDialog dialog(&fixture.document);
    QTreeWidgetItem *rivers = dialog.ideaWordCountTW->topLevelItem(0);
    // The share is measured against the whole tree and not the parent: Delta's 30 words are 15% of
    // 200, although they are 60% of Alpha's 50.
    QCOMPARE(rivers->text(1), QStringLiteral("200\t(100.00%)"));
    QCOMPARE(rivers->child(0)->text(1), QStringLiteral("50\t(25.00%)"));
    QCOMPARE(rivers->child(0)->child(0)->text(1), QStringLiteral("30\t(15.00%)"));
    // A tree without words shows the bare count.
    QCOMPARE(dialog.ideaWordCountTW->topLevelItem(1)->text(1), QStringLiteral("0"));
}

void TestIdeaWordCounts::requiredColumns_data()
{
    QTest::addColumn<int>("required");
    QTest::addColumn<QStringList>("riversColumns");
    QTest::addColumn<QStringList>("betaColumns");
    QTest::addColumn<QStringList>("deltaColumns");
    QTest::newRow("none required") << 0 << QStringList { "0", "" } << QStringList { "", "" }
                                   << QStringList { "", "" };
    // 200 of 400 words give 50.00% for the tree, and Beta's 100 of 400 give 25.00%. Delta stays
    // blank in spite of its 30 words, since it lies below the first level of branches.
    QTest::newRow("400 required") << 400 << QStringList { "400", "50.00%" } << QStringList { "", "25.00%" }
                                  << QStringList { "", "" };
}

void TestIdeaWordCounts::requiredColumns()
{
    QFETCH(int, required);
    QFETCH(QStringList, riversColumns);
    QFETCH(QStringList, betaColumns);
    QFETCH(QStringList, deltaColumns);

    WordCountDocument fixture;
    // Set on the idea before the dialog exists, so this covers the filling of the columns; editing
    // them has its own test.
    fixture.rivers->setRequiredWordCount_p(0, required);
    DocumentPropertiesDialog dialog(&fixture.document);
    QTreeWidgetItem *rivers = dialog.ideaWordCountTW->topLevelItem(0);
    const auto columns = [](QTreeWidgetItem *item) { return QStringList { item->text(2), item->text(3) }; };
    QCOMPARE(columns(rivers), riversColumns);
    QCOMPARE(columns(rivers->child(1)), betaColumns);
    QCOMPARE(columns(rivers->child(0)->child(0)), deltaColumns);
}

void TestIdeaWordCounts::editorsOpenOnlyForTheTargets_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("column");
    // A maximum of -1 stands for a cell that must not open an editor. The tree row takes a number
    // of words in column 2, a direct branch a percentage up to 100 in column 3.
    QTest::addColumn<int>("maximum");
    QTest::newRow("tree target") << "Rivers" << 2 << 1000000;
    QTest::newRow("tree share") << "Rivers" << 3 << -1;
    QTest::newRow("branch share") << "Beta" << 3 << 100;
    QTest::newRow("branch target") << "Beta" << 2 << -1;
    QTest::newRow("deeper share") << "Delta" << 3 << -1;
    QTest::newRow("word count") << "Rivers" << 1 << -1;
}

void TestIdeaWordCounts::editorsOpenOnlyForTheTargets()
{
    QFETCH(QString, section);
    QFETCH(int, column);
    QFETCH(int, maximum);

    WordCountDocument fixture;
    DocumentPropertiesDialog dialog(&fixture.document);
    dialog.show();
    QTreeWidget *tree = dialog.ideaWordCountTW;
    // Branch rows carry a number before the title, as in "2. Beta", so the match is on the end of
    // the text.
    const QList<QTreeWidgetItem *> found = tree->findItems(section, Qt::MatchEndsWith | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    QSpinBox *editor = openEditor(tree, found.first(), column);
    QCOMPARE(editor ? editor->maximum() : -1, maximum);
    if (editor)
        QCOMPARE(editor->minimum(), 0);
}

void TestIdeaWordCounts::editedRequiredCountUpdatesTheShares()
{
    WordCountDocument fixture;
    DocumentPropertiesDialog dialog(&fixture.document);
    dialog.show();
    QTreeWidget *tree = dialog.ideaWordCountTW;
    QTreeWidgetItem *rivers = tree->topLevelItem(0);

    QSpinBox *editor = openEditor(tree, rivers, 2);
    QVERIFY(editor);
    editor->setValue(400);
    // The new value reaches the idea as soon as the spin box changes, before Return closes the
    // editor.
    QCOMPARE(fixture.rivers->requiredWordCount(0), 400);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the editor on its next turn.
    QTRY_COMPARE(rivers->child(1)->text(3), QStringLiteral("25.00%"));

    // For a branch requiredWordCount holds the percentage typed here, while for the central idea
    // it holds a number of words.
    editor = openEditor(tree, rivers->child(0), 3);
    QVERIFY(editor);
    editor->setValue(30);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(fixture.alpha->requiredWordCount(0), 30);
    // Each value is one undoable step of the document, kept when the dialog is cancelled.
    QCOMPARE(fixture.document.undoStack()->count(), 2);
    QTest::mouseClick(dialog.buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(fixture.alpha->requiredWordCount(0), 30);
}

void TestIdeaWordCounts::requiredColumnsHiddenWithoutTheFeature()
{
    PROPERTIES_RUN_IN_SET(PropertiesFixture::featureSetWith({ 94 }, { 95 }))
    WordCountDocument fixture;
    DocumentPropertiesDialog dialog(&fixture.document);
    QTreeWidget *tree = dialog.ideaWordCountTW;
    // The count column stays and keeps its share; columns 2 and 3 are the ones hidden.
    QVERIFY(!tree->isColumnHidden(1));
    QVERIFY(tree->isColumnHidden(2));
    QVERIFY(tree->isColumnHidden(3));
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(1), QStringLiteral("50\t(25.00%)"));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestIdeaWordCounts>(argc, argv, &sandboxTmp);
}

#include "tst_ideawordcounts.moc"
