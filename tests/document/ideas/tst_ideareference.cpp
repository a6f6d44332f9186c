/*
 * Tests how a reference idea keeps its type and fields, which undo steps its setters make and
 * which signals they send. The tests contrast ideas in a LiveDocument, where edits go through the
 * undo stack and announce each field, with a standalone idea, which only says that its contents
 * changed. A whole record is applied as separate steps, one for each thing that differs.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "references/model/bibutils.h"

#include <QSignalSpy>
#include <QUndoCommand>
#include <QtTest/QTest>

using namespace Velto::Document;
using namespace Velto::BibRefLib;

class TestIdeaReference : public QObject
{
    Q_OBJECT

private slots:
    void sameFieldValueTwiceIsOneStep();
    void recordOfTheSameTypeGivesFieldStepsOnly();
    void notLiveFieldAnnouncesContentsOnly();
    void liveEditsSendTheirSignals();
    void newReferenceIdeaIsEmpty();
};

// The second call finds the value already there and adds no step, so one undo() is enough to take
// the edit back.
void TestIdeaReference::sameFieldValueTwiceIsOneStep()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    idea->setRefFieldValue(BibUtils::FieldTitle, QStringLiteral("Moby Dick"));
    idea->setRefFieldValue(BibUtils::FieldTitle, QStringLiteral("Moby Dick"));
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->command(0)->text(), QStringLiteral("change reference field"));
    doc.undoStack()->undo();
    // The field stays, with the invalid value it had as an absent field.
    QVERIFY(idea->refFieldKeys().contains(BibUtils::FieldTitle));
    QVERIFY(!idea->refFieldValue(BibUtils::FieldTitle).isValid());
    doc.undoStack()->redo();
    QCOMPARE(idea->refFieldValue(BibUtils::FieldTitle).toString(), QStringLiteral("Moby Dick"));
}

// setBibRef() compares the record with the idea and makes one step per changed field, plus one for
// the type if that differs.
void TestIdeaReference::recordOfTheSameTypeGivesFieldStepsOnly()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    idea->setRefType_p(BibUtils::RefTypeWebPage);
    idea->setRefFieldValue_p(BibUtils::FieldNote, QStringLiteral("kept"));
    // Clearing the stack makes the counts below start at zero, whatever the setup put there.
    doc.undoStack()->clear();

    BibRefStruct record;
    record.setRefType(BibUtils::RefTypeWebPage);
    record.setFieldValue(BibUtils::FieldTitle, QStringLiteral("Title"));
    record.setFieldValue(BibUtils::FieldYear, 1851);
    record.setFieldValue(BibUtils::FieldUrl, QStringLiteral("https://example.org/"));
    idea->setBibRef(record);
    // The type is equal, so only title, year and url give steps.
    QCOMPARE(doc.undoStack()->count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(doc.undoStack()->command(i)->text(), QStringLiteral("change reference field"));
    QCOMPARE(idea->refFieldValue(BibUtils::FieldYear).toInt(), 1851);
    // The record has no note. A field missing from it is left alone, not erased.
    QCOMPARE(idea->refFieldValue(BibUtils::FieldNote).toString(), QStringLiteral("kept"));

    // A different type is a step of its own.
    record.setRefType(0);
    idea->setBibRef(record);
    // The three fields already match by now, so the type alone adds a step: 3 becomes 4.
    QCOMPARE(doc.undoStack()->count(), 4);
    QCOMPARE(doc.undoStack()->command(3)->text(), QStringLiteral("change reference type"));
}

void TestIdeaReference::notLiveFieldAnnouncesContentsOnly()
{
    IdeaNode idea(IdeaNode::ReferenceIdea);
    // contentsChanged() has two overloads. The one without arguments is watched here, the one with
    // an id in the live test below.
    QSignalSpy contents(&idea, qOverload<>(&Node::contentsChanged));
    QSignalSpy field(&idea, &IdeaNode::refFieldValueChanged);
    QSignalSpy type(&idea, &IdeaNode::refTypeChanged);
    idea.setRefFieldValue_p(BibUtils::FieldAuthor, QStringLiteral("Melville"));
    idea.setRefType_p(BibUtils::RefTypeWebPage);
    // The two setters together announce the contents once.
    QCOMPARE(contents.count(), 1);
    QCOMPARE(field.count(), 0);
    QCOMPARE(type.count(), 0);
    QCOMPARE(idea.refType(), int(BibUtils::RefTypeWebPage));
}

void TestIdeaReference::liveEditsSendTheirSignals()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    QSignalSpy contents(idea, qOverload<const QUuid &>(&Node::contentsChanged));
    QSignalSpy field(idea, &IdeaNode::refFieldValueChanged);
    QSignalSpy type(idea, &IdeaNode::refTypeChanged);
    QSignalSpy changed(idea, &Node::nodeChanged);
    idea->setRefFieldValue(BibUtils::FieldAuthor, QStringLiteral("Melville"));
    idea->setRefType(BibUtils::RefTypeWebPage);
    // One for each of the two edits.
    QCOMPARE(contents.count(), 2);
    QCOMPARE(field.count(), 1);
    // In both signals the new data starts at argument 1; the value of the field follows at 2.
    QCOMPARE(field.at(0).at(1).toInt(), int(BibUtils::FieldAuthor));
    QCOMPARE(field.at(0).at(2).toString(), QStringLiteral("Melville"));
    QCOMPARE(type.count(), 1);
    QCOMPARE(type.at(0).at(1).toInt(), int(BibUtils::RefTypeWebPage));
    // Given a value, count() counts only the emissions with exactly these arguments. Others may
    // occur as well, hence "at least" one per edit.
    QVERIFY(changed.count(QVariantList { 0x5040 }) >= 2);
    // The call returns the same flags that nodeChanged() carried. With no fields to announce it
    // returns 0, as the next test shows.
    QCOMPARE(idea->emitRefFieldValues(), 0x5040);
}

// A new reference idea comes with type 0, no fields and an empty body, and adding it is a named
// undo step.
void TestIdeaReference::newReferenceIdeaIsEmpty()
{
    LiveDocument doc;
    IdeaNode *idea = IdeaNode::addBibliographyReferenceIdea(doc.documentNode(), 0, { 10, 10 });
    QVERIFY(idea);
    QCOMPARE(idea->subtype(), int(IdeaNode::ReferenceIdea));
    QCOMPARE(doc.undoStack()->undoText(),
        QStringLiteral("add bibliography reference idea"));
    QCOMPARE(idea->refType(), 0);
    QVERIFY(idea->refFieldKeys().isEmpty());
    QCOMPARE(idea->emitRefFieldValues(), 0);
    QCOMPARE(idea->bodyHtml(0, false, QString()), QString());
    QVERIFY(idea->isBodyEmpty(0));
    // Without a parent no idea is made and null comes back.
    QVERIFY(!IdeaNode::addBibliographyReferenceIdea(nullptr, 0, { 0, 0 }));
}

DOCUMENT_TEST_MAIN(TestIdeaReference)
#include "tst_ideareference.moc"
