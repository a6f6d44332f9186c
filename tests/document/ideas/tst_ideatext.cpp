#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/textnodeoperations.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "foundation/kernel/clock.h"
#include "richtext/textdocumentrc.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextListFormat>
#include <QUndoStack>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::Util::Clock;

namespace {

void typeAtEnd(QTextDocument *document, const QString &text)
{
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

QString link(const QUuid &id, const QString &text)
{
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(id.toString(), text);
}

const TextNodeTextPatchOp *lastPatchOp(LiveDocument &doc)
{
    const int count = doc.undoStack()->count();
    return count ? dynamic_cast<const TextNodeTextPatchOp *>(doc.undoStack()->command(count - 1)) : nullptr;
}

} // namespace

class TestIdeaText : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::reset(); }
    void wholeTextChanges();
    void undoAndRedoBringBackTheDateModified_data();
    void undoAndRedoBringBackTheDateModified();
    void askingForTheTextMakesNoDocument();
    void anEditorOnNoTextLeavesNoText();
    void editsMergeWhileCloseToTheFirst_data();
    void editsMergeWhileCloseToTheFirst();
    void typingRunEndsWithSavingOrAnotherStep_data();
    void typingRunEndsWithSavingOrAnotherStep();
    void typedTextIsReadAtOnceAndFollowedAMomentLater();
    void textPastedRightAfterAPictureStaysText();
    void anEditWhoseUndoNoLongerAppliesStaysApart();
    void undoAfterUndoingAWholeText();
    void undoAndRedoOfTypingGiveBackTheText_data();
    void undoAndRedoOfTypingGiveBackTheText();
    void referencedIds();
    void linkTextsFollowTitles();
    void linkTextsFollowOnlyTheLinkingSiblings();
    void replaceInTitleTouchesTextOnly_data();
    void replaceInTitleTouchesTextOnly();
    void storedPatchesMatchTheReferenceEngine();
};

void TestIdeaText::wholeTextChanges()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText(QStringLiteral("<p>one</p>"));
    QCOMPARE(doc.undoStack()->count(), 1);
    idea->setText(QStringLiteral("<p>one</p>"));
    QCOMPARE(doc.undoStack()->count(), 1);

    // Once the document exists, an equal HTML is what the document shows, not the stored string.
    QTextDocument *document = idea->textDocument();
    QSignalSpy changed(idea, &IdeaNode::textChanged);
    idea->setText_p(document->toHtml(QByteArray()));
    QCOMPARE(changed.count(), 0);

    idea->setText(QStringLiteral("<p>two</p>"));
    QCOMPARE(document->toPlainText(), QStringLiteral("two"));
    // The whole text is one step, not also an edit of the document.
    QCOMPARE(doc.undoStack()->count(), 2);
    QCOMPARE(changed.count(), 1);
    doc.undoStack()->undo();
    QCOMPARE(document->toPlainText(), QStringLiteral("one"));

    idea->setPhrasePath(QStringLiteral("science/plants"));
    idea->setPhrasePath(QStringLiteral("science/plants"));
    QCOMPARE(idea->phrasePath(), QStringLiteral("science/plants"));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change phrase context"));
}

void TestIdeaText::undoAndRedoBringBackTheDateModified_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("title") << "title";
    QTest::newRow("title in a macro") << "title in a macro";
    QTest::newRow("title of an idea with its own title") << "second title";
    QTest::newRow("whole text") << "text";
    QTest::newRow("title of a child idea in a macro") << "child title";
}

// The date an edit stamps belongs to its step: undo brings back the date before it and redo the
// stamped one, whatever the clock says by then.
void TestIdeaText::undoAndRedoBringBackTheDateModified()
{
    QFETCH(QString, how);
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    // A tree of its own, or a child in one, which the check after a step leaves alone.
    if (how == QLatin1String("child title")) {
        IdeaNode *central = doc.addIdea();
        central->setCentralIdea_p(0, true, false);
        LinkNode::addLinkBetween(doc.documentNode(), 0, central->id(), idea->id());
        idea->setPriority_p(0, 1);
        idea->setLevel_p(0, 2);
    } else {
        idea->setCentralIdea_p(0, true, false);
    }
    const QDateTime first(QDate(2026, 3, 2), QTime(9, 0));
    Clock::setFixed(first);
    idea->setText(QStringLiteral("<p>Start</p>"));
    if (how == QLatin1String("second title"))
        idea->setTitle(QStringLiteral("Own title"));
    QCOMPARE(idea->dateModified(), first);
    doc.undoStack()->clear();

    const QDateTime edited = first.addDays(1);
    Clock::setFixed(edited);
    if (how == QLatin1String("text")) {
        idea->setText(QStringLiteral("<p>Rivers</p>"));
    } else if (how == QLatin1String("title in a macro") || how == QLatin1String("child title")) {
        const Velto::VeltoUtil::OperationHandle handle = idea->operationHandle(QStringLiteral("title"));
        idea->setTitle(QStringLiteral("Rivers"));
    } else {
        idea->setTitle(QStringLiteral("Rivers"));
    }
    QCOMPARE(idea->dateModified(), edited);

    Clock::setFixed(edited.addDays(1));
    doc.undoStack()->undo();
    QCOMPARE(idea->dateModified(), first);
    doc.undoStack()->redo();
    QCOMPARE(idea->dateModified(), edited);
}

void TestIdeaText::askingForTheTextMakesNoDocument()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText_p(QStringLiteral("<p>Rivers run. Seas wait.</p>"));
    doc.undoStack()->clear();
    QCOMPARE(idea->firstSentence(), QStringLiteral("Rivers run. "));
    QVERIFY(!idea->isTextBodyEmpty(0));
    QVERIFY(!idea->text().isEmpty());
    QVERIFY(idea->QObject::findChildren<QTextDocument *>().isEmpty());

    Velto::UIUtil::TextDocumentRC *document = idea->textDocument();
    QVERIFY(document);
    QCOMPARE(idea->textDocument(), document);
    QCOMPARE(idea->text(), document->toHtml(QByteArray()));
    QCOMPARE(idea->QObject::findChildren<QTextDocument *>().size(), 1);

    // An editor's document follows the idea's, and the idea records what is typed there.
    QTextDocument *editor = idea->createLinkedTextDocument(this);
    QCOMPARE(editor->toPlainText(), document->toPlainText());
    typeAtEnd(editor, QStringLiteral(" Lakes rest."));
    QCOMPARE(document->toPlainText(), QStringLiteral("Rivers run. Seas wait. Lakes rest."));
    QCOMPARE(doc.undoStack()->count(), 1);
    delete editor;
}

// A view that opens an editor on an idea without text must not give it the editor's empty page as text:
// the file would gain a text for every such idea. What is typed and then taken away again is no text
// either, but a rule or a list item alone is kept.
void TestIdeaText::anEditorOnNoTextLeavesNoText()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    QTextDocument *editor = idea->createLinkedTextDocument(this);
    QVERIFY(editor);
    QVERIFY(idea->text().isEmpty());
    QCOMPARE(doc.undoStack()->count(), 0);

    typeAtEnd(editor, QStringLiteral("Gone"));
    QCOMPARE(idea->plainText(), QStringLiteral("Gone"));
    QTextCursor cursor(editor);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    QVERIFY2(idea->text().isEmpty(), qPrintable(idea->text()));

    QTextBlockFormat rule;
    rule.setProperty(
        QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    cursor.setBlockFormat(rule);
    QVERIFY2(idea->text().contains(QStringLiteral("<hr")), qPrintable(idea->text()));
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.insertList(QTextListFormat::ListDisc);
    QVERIFY(!idea->text().isEmpty());
    delete editor;
}

void TestIdeaText::editsMergeWhileCloseToTheFirst_data()
{
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<qint64>("secondAfterMs");
    QTest::addColumn<qint64>("thirdAfterMs");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("afterOneUndo");

    const QDateTime noon(QDate(2026, 3, 2), QTime(12, 0));
    QTest::newRow("8 s, then 11 s after the first") << noon << 8000LL << 11000LL << 2 << "Start a b";
    QTest::newRow("all within 10 s") << noon << 3000LL << 10000LL << 1 << "Start";
    QTest::newRow("across midnight") << QDateTime(QDate(2026, 3, 2), QTime(23, 59, 57)) << 4000LL << 8000LL
                                     << 1 << "Start";
    QTest::newRow("clock set back") << noon << -2000LL << -1000LL << 2 << "Start a";
}

void TestIdeaText::editsMergeWhileCloseToTheFirst()
{
    QFETCH(QDateTime, first);
    QFETCH(qint64, secondAfterMs);
    QFETCH(qint64, thirdAfterMs);
    QFETCH(int, steps);
    QFETCH(QString, afterOneUndo);

    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText_p(QStringLiteral("<p>Start</p>"));
    QTextDocument *document = idea->textDocument();
    // Typed in an editor, as a person does.
    QTextDocument *editor = idea->createLinkedTextDocument(this);
    doc.undoStack()->clear();

    Clock::setFixed(first);
    typeAtEnd(editor, QStringLiteral(" a"));
    Clock::setFixed(first.addMSecs(secondAfterMs));
    typeAtEnd(editor, QStringLiteral(" b"));
    Clock::setFixed(first.addMSecs(thirdAfterMs));
    typeAtEnd(editor, QStringLiteral(" c"));
    QCOMPARE(doc.undoStack()->count(), steps);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change text"));
    // The last step holds what was typed in it, nothing of the step before.
    doc.undoStack()->undo();
    QCOMPARE(editor->toPlainText(), afterOneUndo);
    doc.undoStack()->redo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Start a b c"));

    while (doc.undoStack()->canUndo())
        doc.undoStack()->undo();
    QCOMPARE(document->toPlainText(), QStringLiteral("Start"));
    while (doc.undoStack()->canRedo())
        doc.undoStack()->redo();
    QCOMPARE(document->toPlainText(), QStringLiteral("Start a b c"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Start a b c"));
    delete editor;
}

void TestIdeaText::typingRunEndsWithSavingOrAnotherStep_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("another step") << false;
}

// A save or a step of another kind between two keys ends the typing step: undo goes back to the text
// as it was then, and a saved document counts as changed again after the next key.
void TestIdeaText::typingRunEndsWithSavingOrAnotherStep()
{
    QFETCH(bool, save);
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText_p(QStringLiteral("<p>Start</p>"));
    idea->textDocument();
    QTextDocument *editor = idea->createLinkedTextDocument(this);
    doc.undoStack()->clear();
    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));

    typeAtEnd(editor, QStringLiteral(" a"));
    int steps = 1;
    if (save) {
        doc.undoStack()->qtStack()->setClean();
    } else {
        idea->setPhrasePath(QStringLiteral("science"));
        ++steps;
    }
    typeAtEnd(editor, QStringLiteral(" b"));
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    QVERIFY(!doc.undoStack()->qtStack()->isClean());
    doc.undoStack()->undo();
    QCOMPARE(idea->textDocument()->toPlainText(), QStringLiteral("Start a"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Start a"));
    while (doc.undoStack()->canUndo())
        doc.undoStack()->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Start"));
    delete editor;
}

// Keys typed in an editor are in the idea's text as soon as anyone reads it; the title, links and
// change signals follow a moment later, once for the whole burst, and a run of keys is one step.
void TestIdeaText::typedTextIsReadAtOnceAndFollowedAMomentLater()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    IdeaNode *target = doc.addIdea();
    idea->setText_p(QStringLiteral("<p>Start</p>"));
    idea->textDocument();
    QTextDocument *editor = idea->createLinkedTextDocument(this);
    doc.undoStack()->clear();
    QSignalSpy changed(idea, &IdeaNode::textChanged);
    QSignalSpy linked(idea, &IdeaNode::referencedNodeIdsChanged);

    for (const char *key : { "s", "e", "a", " " })
        typeAtEnd(editor, key);
    QTextCursor cursor(editor);
    cursor.movePosition(QTextCursor::End);
    cursor.insertHtml(link(target->id(), QStringLiteral("Target")));
    QVERIFY(idea->text().contains(QLatin1String("Startsea ")));
    QVERIFY(idea->text().contains(target->id().toString()));
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(changed.count(), 0);

    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), idea->text());
    QCOMPARE(linked.count(), 1);
    QCOMPARE(idea->referencedNodeIds(0), QList<QUuid> { target->id() });
    delete editor;
}

// Plain text pasted just after a picture takes the picture's format in the editor; in the idea's text
// the letters stay letters.
void TestIdeaText::textPastedRightAfterAPictureStaysText()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText_p(QStringLiteral("<p>big</p>"));
    QTextDocument *editor = idea->createLinkedTextDocument(this);
    QTextCursor cursor(editor);
    cursor.movePosition(QTextCursor::End);
    cursor.insertFragment(QTextDocumentFragment::fromHtml(QStringLiteral("<img src=\"a.png\" width=20>")));
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(QStringLiteral("[Sun]")));
    const QString picture(QChar::ObjectReplacementCharacter);
    QCOMPARE(editor->toPlainText(), "big" + picture + "[Sun]");
    QCOMPARE(idea->plainText(), "big" + picture + "[Sun]");
    delete editor;
}

void TestIdeaText::anEditWhoseUndoNoLongerAppliesStaysApart()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText_p(QStringLiteral("<p>Start</p>"));
    QTextDocument *document = idea->textDocument();
    doc.undoStack()->clear();
    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // A step whose undo patch belongs to some other text.
    const auto stray = Velto::UIUtil::SharedTextDocument::makeHtmlPatches(
        QStringLiteral("entirely unrelated words here"), QStringLiteral("entirely other words there"));
    auto *op = new TextNodeTextPatchOp(idea, stray.first, stray.second, Clock::currentDateTime());
    op->setAlreadyApplied(true);
    doc.undoStack()->push(op);
    QCOMPARE(doc.undoStack()->count(), 1);

    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 2)));
    typeAtEnd(document, QStringLiteral(" more"));
    QCOMPARE(doc.undoStack()->count(), 2);
    const TextNodeTextPatchOp *edit = lastPatchOp(doc);
    QVERIFY(edit);
    QVERIFY(!edit->undoPatch().isEmpty());
}

// Undoing a whole text changes the document behind the idea's back; the next edit must still be
// recorded against what the document shows, so undoing it gives that text back.
void TestIdeaText::undoAfterUndoingAWholeText()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText_p(QStringLiteral("<p>first</p>"));
    QTextDocument *document = idea->textDocument();
    doc.undoStack()->clear();
    idea->setText(QStringLiteral("<p>second</p>"));
    doc.undoStack()->undo();
    QCOMPARE(document->toPlainText(), QStringLiteral("first"));

    typeAtEnd(document, QStringLiteral(" edit"));
    QCOMPARE(document->toPlainText(), QStringLiteral("first edit"));
    doc.undoStack()->undo();
    QCOMPARE(document->toPlainText(), QStringLiteral("first"));
    doc.undoStack()->redo();
    QCOMPARE(document->toPlainText(), QStringLiteral("first edit"));
}

void TestIdeaText::undoAndRedoOfTypingGiveBackTheText_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("clearFirst");
    QTest::newRow("into no text") << QString() << false;
    QTest::newRow("into a text") << QStringLiteral("<p>Start</p>") << false;
    QTest::newRow("over a cleared text") << QStringLiteral("<p>Start</p>") << true;
}

// An idea without text writes nothing, while its document writes a page around nothing: each step
// must be applied to the text it was made from, or undo and redo leave an extra empty paragraph.
void TestIdeaText::undoAndRedoOfTypingGiveBackTheText()
{
    QFETCH(QString, start);
    QFETCH(bool, clearFirst);
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText_p(start);
    QTextDocument *editor = idea->createLinkedTextDocument(this);
    doc.undoStack()->clear();
    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    if (clearFirst) {
        QTextCursor cursor(editor);
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(9, 1)));
    }
    const QString before = idea->plainText();
    const int blocksBefore = idea->textDocument()->blockCount();
    typeAtEnd(editor, QStringLiteral("Typed"));
    const QString typed = idea->plainText();

    for (int round = 0; round < 2; ++round) {
        doc.undoStack()->undo();
        QCOMPARE(idea->plainText(), before);
        QCOMPARE(idea->textDocument()->blockCount(), blocksBefore);
        QCOMPARE(editor->blockCount(), blocksBefore);
        doc.undoStack()->redo();
        QCOMPARE(idea->plainText(), typed);
        QCOMPARE(idea->textDocument()->blockCount(), 1);
        QCOMPARE(editor->toPlainText(), typed);
    }
    delete editor;
}

void TestIdeaText::referencedIds()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    IdeaNode *target = doc.addIdea();
    const QUuid stranger = QUuid::createUuid();
    QSignalSpy changed(idea, &IdeaNode::referencedNodeIdsChanged);

    idea->setText(QStringLiteral("<p>%1 and %2 and %3</p>")
                      .arg(link(target->id(), QStringLiteral("one")),
                          link(target->id(), QStringLiteral("two")), link(stranger, QStringLiteral("far"))));
    const QList<QUuid> expected { target->id(), target->id(), stranger };
    QCOMPARE(idea->referencedNodeIds(0), expected);
    QCOMPARE(idea->anchorIds(0), expected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(idea->referencedNodes(0, Node::IdeaNodeType), (QList<Node *> { target, target }));
    QVERIFY(idea->referencedNodes(0, Node::LinkNodeType).isEmpty());

    // With the document made, a whole new text gives the links of the new text at once.
    idea->textDocument();
    idea->setText(QStringLiteral("<p>only %1</p>").arg(link(stranger, QStringLiteral("far"))));
    QCOMPARE(idea->referencedNodeIds(0), QList<QUuid> { stranger });

    // So does an edit in the document, a moment after it.
    QTextCursor cursor(idea->textDocument());
    cursor.select(QTextCursor::Document);
    cursor.insertText(QStringLiteral("no links"), QTextCharFormat());
    QTRY_VERIFY(idea->referencedNodeIds(0).isEmpty());
    QCOMPARE(changed.count(), 3);

    IdeaNode image(IdeaNode::ImageIdea);
    image.setText_p(QStringLiteral("<p>%1</p>").arg(link(target->id(), QStringLiteral("x"))));
    QVERIFY(image.anchorIds(0).isEmpty());
}

void TestIdeaText::linkTextsFollowTitles()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    IdeaNode *target = doc.addIdea();
    target->setTitle_p(QStringLiteral("Old"));
    idea->setText_p(QStringLiteral("<p>See [%1] and %2.</p>")
                        .arg(link(target->id(), QStringLiteral("Old")),
                            link(QUuid::createUuid(), QStringLiteral("Old"))));
    target->setTitle(QStringLiteral("New & better"));
    QVERIFY(idea->text().contains(
        QStringLiteral("[%1]").arg(link(target->id(), QStringLiteral("New &amp; better")))));
    // A link to another idea keeps its text.
    QVERIFY(idea->text().contains(QLatin1String(">Old</a>.")));
    // One step: the title and the texts that show it.
    doc.undoStack()->undo();
    QVERIFY(idea->text().contains(QStringLiteral("[%1]").arg(link(target->id(), QStringLiteral("Old")))));
}

void TestIdeaText::linkTextsFollowOnlyTheLinkingSiblings()
{
    LiveDocument doc;
    IdeaNode *target = doc.addIdea();
    target->setTitle_p(QStringLiteral("Old"));
    const QString linked = QStringLiteral("<p>%1</p>").arg(link(target->id(), QStringLiteral("Old")));
    IdeaNode *unlinked = doc.addIdea();
    unlinked->setText_p(linked);
    unlinked->setText_p(QStringLiteral("<p>Old</p>"));
    IdeaNode *gone = doc.addIdea();
    gone->setText_p(linked);
    delete gone;
    IdeaNode *later = doc.addIdea();
    // A text in another document that names the same id is no sibling.
    LiveDocument other;
    IdeaNode *elsewhere = other.addIdea();
    elsewhere->setText_p(linked);
    later->setText_p(linked);

    target->setTitle(QStringLiteral("New"));
    QVERIFY(later->text().contains(link(target->id(), QStringLiteral("New"))));
    QCOMPARE(unlinked->text(), QStringLiteral("<p>Old</p>"));
    QCOMPARE(elsewhere->text(), linked);
}

void TestIdeaText::replaceInTitleTouchesTextOnly_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text and link text") << "<p>cat <a href=\"#cat\">cat</a></p>"
                                        << "<p>dog <a href=\"#cat\">dog</a></p>";
    QTest::newRow("tag and attribute names") << "<cat class=\"cat\" cat=\"1\">a cat</cat>"
                                             << "<cat class=\"cat\" cat=\"1\">a dog</cat>";
    QTest::newRow("head stays") << "<html><head><title>cat</title></head><body>cat</body></html>"
                                << "<html><head><title>cat</title></head><body>dog</body></html>";
}

void TestIdeaText::replaceInTitleTouchesTextOnly()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText_p(html);
    idea->replaceInTitle(QStringLiteral("cat"), QStringLiteral("dog"));
    QCOMPARE(idea->text(), expected);

    IdeaNode *image = doc.addIdea(262921);
    image->setText_p(html);
    image->replaceInTitle(QStringLiteral("cat"), QStringLiteral("dog"));
    QCOMPARE(image->text(), html);
}

// The fixture holds the HTML of one edit as the idea's document writes it and the patch pair that
// the reference engine makes for it (see tests/data/dmp/README.md).
void TestIdeaText::storedPatchesMatchTheReferenceEngine()
{
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/dmp/idea_edit.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();

    LiveDocument doc;
    // The document's font is written into the HTML; a fixed one keeps the text the same everywhere.
    doc.documentSettings()->textViewStyle()->setTextViewTextFont(QFont(QStringLiteral("Arial"), 10));
    IdeaNode *idea = doc.addIdea();
    idea->setText_p(fixture.value(QLatin1String("input")).toString());
    QTextDocument *document = idea->textDocument();
    QCOMPARE(document->toHtml(QByteArray()), fixture.value(QLatin1String("before")).toString());
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::NextWord);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("very "), bold);

    const TextNodeTextPatchOp *edit = lastPatchOp(doc);
    QVERIFY(edit);
    QCOMPARE(document->toHtml(QByteArray()), fixture.value(QLatin1String("after")).toString());
    QCOMPARE(edit->redoPatch(), fixture.value(QLatin1String("redo")).toString());
    QCOMPARE(edit->undoPatch(), fixture.value(QLatin1String("undo")).toString());

    doc.undoStack()->undo();
    QCOMPARE(document->toHtml(QByteArray()), fixture.value(QLatin1String("before")).toString());
}

DOCUMENT_TEST_MAIN(TestIdeaText)
#include "tst_ideatext.moc"
