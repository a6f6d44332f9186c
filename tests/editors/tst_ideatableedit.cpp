#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/livedocument.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/documentsettings.h"
#include "document/styles/tablestyle.h"
#include "editors/references/ideabibrefedit.h"
#include "editors/tables/ideatableeditmainwidget.h"
#include "editors/tables/ideatableeditwidget.h"
#include "foundation/features/featuremanager.h"
#include "io/native/nodeclipboard.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableselection.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLCDNumber>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>
#include <QtTest>

using Velto::DocUI::IdeaTableEditMainWidget;
using Velto::DocUI::IdeaTableEditWidget;
using Velto::Document::IdeaNode;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;

// The table idea editor and its window: references pasted into cells, the header fields and the
// reference panel, read-only by lock, printing in landscape.
class TestIdeaTableEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pastedIdeasAreReferredToInTheCell();
    void failedDownloadOffersAReferenceToTheAddress_data();
    void failedDownloadOffersAReferenceToTheAddress();
    void headerFollowsTheIdea();
    void lockedIdeaOpensReadOnly();
    void printsInLandscape();
    void wordCountFollowsTheCells();
};

void TestIdeaTableEdit::initTestCase()
{
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    auto features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    for (int feature : { 100, 115, 152 })
        features.setFeature(feature, true);
    features.setFeature(146, false);
    FeatureManager::overrideFeatures(features);
}

void TestIdeaTableEdit::pastedIdeasAreReferredToInTheCell()
{
    LiveDocument document;
    IdeaNode *table = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TableIdea));
    IdeaNode *other = document.addIdea();
    other->setTitle_p(QStringLiteral("Deltas"));
    document.undoStack()->clear();
    IdeaTableEditWidget editor(&document, table, nullptr, nullptr, &document, false);
    QCOMPARE(editor.table(), table->table());

    auto *data = new QMimeData;
    QVERIFY(Velto::Document::NodeClipboard::writeNodes(data, { other }));
    QApplication::clipboard()->setMimeData(data);
    QVERIFY(editor.canPasteFromClipboard());
    editor.editPaste();

    const Velto::TableLib::TableCell *cell = table->table()->cellAt(0, 0);
    QVERIFY(cell);
    QCOMPARE(cell->value().toString(), QStringLiteral("[Deltas]"));
    QVERIFY(document.undoStack()->count() >= 1);

    editor.setReadOnly(true);
    QVERIFY(!editor.canPasteFromClipboard());
}

void TestIdeaTableEdit::failedDownloadOffersAReferenceToTheAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::newRow("long address loses its scheme and is cut") << QStringLiteral(
        "http://127.0.0.1:1/rivers/report.html") << QStringLiteral("Reference to 127.0.0.1:1/rivers/r...");
    QTest::newRow("short address kept whole")
        << QStringLiteral("http://127.0.0.1:1/") << QStringLiteral("Reference to http://127.0.0.1:1/");
}

void TestIdeaTableEdit::failedDownloadOffersAReferenceToTheAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, title);
    LiveDocument document;
    IdeaNode *table = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TableIdea));
    IdeaTableEditWidget editor(&document, table, nullptr, nullptr, &document, false);
    DialogScript script;
    script.answer(QMessageBox::Yes);
    // Data from another program: the address rule applies; port 1 refuses the download.
    QMimeData data;
    data.setText(address);
    editor.pasteAt(&data, Velto::TableLib::CellCoords(0, 0));

    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(
        script.messageBoxes().first().title, QStringLiteral("Paste Hyperlink as Bibliographic Reference?"));
    IdeaNode *reference = nullptr;
    for (auto *node : document.documentNode()->childNodes())
        if (IdeaNode *idea = IdeaNode::toIdeaNode(node); idea && idea->subtype() == IdeaNode::ReferenceIdea)
            reference = idea;
    QVERIFY(reference);
    QCOMPARE(reference->refFieldValue(24).toString(), title);
    QCOMPARE(reference->refFieldValue(28).toUrl(), QUrl(address));
    // Not collapsed in the table editor.
    QVERIFY(!reference->isCollapsed(0));
}

void TestIdeaTableEdit::headerFollowsTheIdea()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TableIdea));
    idea->setTitle_p(QStringLiteral("Flows"));
    QWidget host;
    IdeaTableEditMainWidget window(idea, nullptr, &document, &host, QStringLiteral("Flows"), -1);
    QVERIFY(window.referencePanel()->isHidden());
    QCOMPARE(window.titleEdit()->text(), QStringLiteral("Flows"));
    QCOMPARE(window.titleEdit()->placeholderText(), QStringLiteral("[Idea Title]"));
    QCOMPARE(window.captionEdit()->placeholderText(), QStringLiteral("[Caption]"));

    window.titleEdit()->setText(QStringLiteral("Yearly flows"));
    emit window.titleEdit()->editingFinished();
    QCOMPARE(idea->title(), QStringLiteral("Yearly flows"));
    QCOMPARE(host.windowTitle(), QStringLiteral("Yearly flows"));

    window.captionEdit()->setText(QStringLiteral("Measured at the mouth"));
    emit window.captionEdit()->editingFinished();
    QCOMPARE(idea->caption(), QStringLiteral("Measured at the mouth"));
    idea->setCaption(QStringLiteral("Estimated"));
    QCOMPARE(window.captionEdit()->text(), QStringLiteral("Estimated"));

    const QStringList sets = document.documentSettings()->tableStyle()->tableSetNames();
    QCOMPARE(window.tableSetBox()->count(), sets.size());
    if (sets.size() > 1) {
        window.tableSetBox()->setCurrentIndex(1);
        QCOMPARE(idea->tableSet(), 1);
        document.undoStack()->undo();
        QCOMPARE(window.tableSetBox()->currentIndex(), 0);
    }

    // The reference button shows and hides the reference panel.
    QVERIFY(window.referencePanel()->isHidden());
    window.referenceButton()->click();
    QVERIFY(!window.referencePanel()->isHidden());
    window.referenceButton()->click();
    QVERIFY(window.referencePanel()->isHidden());
}

void TestIdeaTableEdit::lockedIdeaOpensReadOnly()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TableIdea));
    idea->setIsLocked_p(true);
    QWidget host;
    IdeaTableEditMainWidget window(idea, nullptr, &document, &host, QString(), -1);
    QVERIFY(window.isReadOnly());
    idea->setIsLocked(false);
    QVERIFY(!window.isReadOnly());
    idea->setIsLocked(true);
    QVERIFY(window.isReadOnly());
    // A locked table takes no title from the header.
    window.titleEdit()->setText(QStringLiteral("Changed"));
    emit window.titleEdit()->editingFinished();
    QVERIFY(idea->title() != QStringLiteral("Changed"));
}

void TestIdeaTableEdit::printsInLandscape()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TableIdea));
    QWidget host;
    IdeaTableEditMainWidget window(idea, nullptr, &document, &host, QString(), -1);
    document.documentSettings()->printSettings()->setPageOrientation(Velto::Global::Enums::Portrait);
    Velto::UIUtil::PrintSettings *settings = window.printSettings();
    QVERIFY(settings);
    QCOMPARE(settings->pageOrientation(), Velto::Global::Enums::Landscape);
    QVERIFY(!window.printPages(QRect(0, 0, 600, 400), false, nullptr).isEmpty());
}

// Words are counted cell by cell as the table changes, undo included; without the feature there is no
// display.
void TestIdeaTableEdit::wordCountFollowsTheCells()
{
    auto features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    for (int feature : { 94, 100, 115, 152 })
        features.setFeature(feature, true);
    features.setFeature(146, false);
    FeatureManager::overrideFeatures(features);
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TableIdea));
    idea->table()->createCell(1, 1)->setInput(QStringLiteral("tidal"));
    QWidget host;
    IdeaTableEditMainWidget window(idea, nullptr, &document, &host, QString(), -1);
    QVERIFY(window.wordCountDisplay());
    QCOMPARE(window.wordCountDisplay()->intValue(), 1);

    Velto::TableEditUI::TableEdit *editor = window.tableEdit();
    editor->setSelection(Velto::TableLib::TableSelection(QStringLiteral("A1")));
    editor->contentsLine()->setFocus();
    QTest::keyClicks(editor->contentsLine(), QStringLiteral("salt-marsh grass"));
    QTest::keyClick(editor->contentsLine(), Qt::Key_Return);
    QTRY_COMPARE(window.wordCountDisplay()->intValue(), 4);
    editor->undo();
    QTRY_COMPARE(window.wordCountDisplay()->intValue(), 1);

    features.setFeature(94, false);
    FeatureManager::overrideFeatures(features);
    IdeaTableEditMainWidget plain(idea, nullptr, &document, &host, QString(), -1);
    QVERIFY(!plain.wordCountDisplay());
}

QTEST_MAIN(TestIdeaTableEdit)
#include "tst_ideatableedit.moc"
