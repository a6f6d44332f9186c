/*
 * Drives the hyperlink editor widget and the rich text link dialog against a live document,
 * without showing the editor. Values are put into child widgets found by object name, handed to
 * the idea by setSafe() or by its request for pending values, and then checked on the idea and the
 * undo stack. The dialog is modal, so its answer is queued before it opens. The sandbox directory
 * and the feature set are shared by the tests: initTestCase() sets them up first, and a test that
 * changes the features puts them back.
 */
#include "app/env/appenv.h"
#include "document/ideas/ideanode.h"
#include "document/livedocument.h"
#include "editors/links/hyperlinkideaedit.h"
#include "editors/links/ideatextlinkdialog.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "richtext/anchortag.h"
#include "widgets/links/hyperlinkeditdialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using Velto::DocUI::HyperlinkIdeaEdit;
using Velto::DocUI::IdeaTextLinkDialog;
using Velto::Document::IdeaNode;
using Velto::FeatureMan::FeatureManager;
using Velto::FeatureMan::Features;
using Velto::UIUtil::AnchorTag;

namespace {

// Its address goes from main() to the sandbox runner, and initTestCase() uses the value as the
// temporary directory.
QByteArray sandboxTmp;

// Starts from the master set each time, not from the set currently in force, so the result depends
// on the argument alone and not on earlier calls.
void setEmbedding(bool on)
{
    Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(33, on);
    FeatureManager::overrideFeatures(features);
}

// Answers the next modal dialog: accepted after `edit` ran on it, or rejected.
void answerDialog(bool accept, std::function<void(QDialog *)> edit = {})
{
    // The timer fires once an event loop runs, which is the dialog's own loop. So this has to be
    // called before the blocking call that opens the dialog. The captures are copies because this
    // function has returned by then.
    QTimer::singleShot(0, [accept, edit] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Inside the lambda a failing QVERIFY leaves only the lambda, not the test function that
        // queued it.
        QVERIFY(dialog);
        if (edit)
            edit(dialog);
        // The buttons are looked up by object name, so renaming them in a dialog breaks the tests
        // that answer it.
        auto *button
            = dialog->findChild<QPushButton *>(accept ? QStringLiteral("okPB") : QStringLiteral("cancelPB"));
        QVERIFY(button);
        button->click();
    });
}

} // namespace

// The hyperlink idea editor over a live idea, and the link dialog of rich texts.
class TestHyperlinkIdeaEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editsAreUndoStepsAndUndoShows();
    void ideasListsTheOthersWithTheirKind();
    void followsTheLockAtOnce();
    void embeddingOnlyWithTheFeature_data();
    void embeddingOnlyWithTheFeature();
    void launchFollowsTheLinkOnceAsTheOriginator();
    void inertOnceTheIdeaIsGone();
    void linkDialogOffersEveryIdeaIncludingTheEditingOne();
    void linkDialogGivesTheEditedOrTheOriginalTag();
};

void TestHyperlinkIdeaEdit::initTestCase()
{
    // Qt takes its temporary path from this variable on Unix, so it is set before the application
    // environment is created.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::VeltoBase::AppEnv::instance();
}

void TestHyperlinkIdeaEdit::editsAreUndoStepsAndUndoShows()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    idea->setURL_p(QUrl(QStringLiteral("http://old.example")));
    // Starts the history empty, so the counts below refer to edits made through the editor.
    document.undoStack()->clear();
    QWidget host;
    HyperlinkIdeaEdit edit(nullptr, idea, &host, true);
    auto *address = edit.findChild<QLineEdit *>(QStringLiteral("adressLE"));
    QVERIFY(address);
    QCOMPARE(address->text(), QStringLiteral("old.example"));

    // QLineEdit::setText() does not emit editingFinished, so the new address is only pending in
    // the field and the idea still has the old one.
    address->setText(QStringLiteral("new.example"));
    // The document collects pending values of its editors before it saves.
    emit idea->getMyValuesFromClients();
    QCOMPARE(idea->url().host(), QStringLiteral("new.example"));
    QCOMPARE(document.undoStack()->count(), 1);
    // Nothing pending: no further step.
    emit idea->getMyValuesFromClients();
    QCOMPARE(document.undoStack()->count(), 1);

    document.undoStack()->undo();
    // The undo changes the idea, not the widget. The field shows the old address only because the
    // editor follows its idea, and the title set below arrives the same way.
    QCOMPARE(address->text(), QStringLiteral("old.example"));
    idea->setTitle(QStringLiteral("Zoo"));
    QCOMPARE(edit.findChild<QLineEdit *>(QStringLiteral("titleLE"))->text(), QStringLiteral("Zoo"));
}

void TestHyperlinkIdeaEdit::ideasListsTheOthersWithTheirKind()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    IdeaNode *text = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TextIdea));
    text->setTitle_p(QStringLiteral("Notes"));
    HyperlinkIdeaEdit edit(nullptr, idea, nullptr, false);
    const QMap<QUuid, QString> ideas = edit.ideas();
    // An idea linking to itself makes no sense here, so the edited one is left out. The link
    // dialog differs, see linkDialogOffersEveryIdeaIncludingTheEditingOne().
    QVERIFY(!ideas.contains(idea->id()));
    // Each entry is keyed by the id of the idea and reads as its title followed by the type name
    // in brackets.
    QCOMPARE(ideas.value(text->id()), QStringLiteral("Notes (%1)").arg(text->typeName()));
    // Without title row the title field is not shown.
    QVERIFY(!edit.findChild<QLineEdit *>(QStringLiteral("titleLE"))->isVisibleTo(&edit));
}

void TestHyperlinkIdeaEdit::followsTheLockAtOnce()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    idea->setURL_p(QUrl(QStringLiteral("http://a.example")));
    QWidget host;
    HyperlinkIdeaEdit edit(nullptr, idea, &host, true);
    auto *address = edit.findChild<QLineEdit *>(QStringLiteral("adressLE"));
    QVERIFY(!address->isReadOnly());
    // The editor already exists, so it has to react to the change and not just read the lock when
    // it is built.
    idea->setIsLocked(true);
    QVERIFY(address->isReadOnly());
    // Read-only stops typing but not setText(), so the field now differs from the idea. Storing
    // must refuse by itself, and the host stays a.example.
    address->setText(QStringLiteral("b.example"));
    edit.setSafe();
    QCOMPARE(idea->url().host(), QStringLiteral("a.example"));
}

// QtTest calls the function of the same name without _data once for each row, first with the
// feature on and then off.
void TestHyperlinkIdeaEdit::embeddingOnlyWithTheFeature_data()
{
    QTest::addColumn<bool>("feature");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestHyperlinkIdeaEdit::embeddingOnlyWithTheFeature()
{
    QFETCH(bool, feature);
    // Has to come before the editor is created, so that it is built under the feature set being
    // tested.
    setEmbedding(feature);
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    idea->setURL_p(QUrl::fromLocalFile(QStringLiteral("/tmp/plan.txt")));
    // Even an idea whose file is already contained must not bring the controls back when the
    // feature is off.
    idea->setFileContained_p(true);
    QWidget host;
    auto *edit = new HyperlinkIdeaEdit(nullptr, idea, &host, true);
    // The editor is never shown, so isVisible() would be false in both rows. isVisibleTo() tells
    // whether the box would appear together with the editor.
    QCOMPARE(edit->findChild<QCheckBox *>(QStringLiteral("fileContainedCB"))->isVisibleTo(edit), feature);
    QCOMPARE(edit->findChild<QPushButton *>(QStringLiteral("saveFilePB"))->isVisibleTo(edit), feature);
    // The override outlasts this function, so the feature is switched on again for the tests that
    // follow.
    setEmbedding(true);
}

void TestHyperlinkIdeaEdit::launchFollowsTheLinkOnceAsTheOriginator()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    // The editor does not open anything itself here; its request goes out as a signal of the idea.
    // Arguments 1 and 2 of that signal are read below.
    QSignalSpy actions(idea, &IdeaNode::editActionSignal);
    HyperlinkIdeaEdit edit(nullptr, idea, nullptr, true);
    edit.findChild<QPushButton *>(QStringLiteral("launchPB"))->click();
    // A link without address asks for its editor; without a container no window is named.
    QCOMPARE(actions.count(), 1);
    QCOMPARE(actions.at(0).at(1).toInt(), 0);
    QVERIFY(actions.at(0).at(2).toUuid().isNull());
}

void TestHyperlinkIdeaEdit::inertOnceTheIdeaIsGone()
{
    auto document = std::make_unique<LiveDocument>();
    IdeaNode *idea = document->addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    HyperlinkIdeaEdit edit(nullptr, idea, nullptr, true);
    // Deletes the idea while its document and the editor live on. The calls below must notice that
    // it is gone instead of using the old pointer.
    delete idea;
    edit.setSafe();
    edit.launch();
    // Without an idea the editor counts as locked, so nothing can be entered that has no place to
    // go.
    QVERIFY(edit.isLocked());
    QVERIFY(edit.ideas().isEmpty());
    QVERIFY(edit.title().isEmpty());
}

void TestHyperlinkIdeaEdit::linkDialogOffersEveryIdeaIncludingTheEditingOne()
{
    LiveDocument document;
    IdeaNode *text = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TextIdea));
    text->setTitle_p(QStringLiteral("Essay"));
    IdeaNode *other = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ImageIdea));
    other->setTitle_p(QStringLiteral("Photo"));
    QWidget parent;
    IdeaTextLinkDialog dialog(&parent);
    dialog.setLink(AnchorTag(QStringLiteral("<a href=\"http://x.example\">X</a>")), text, &document);
    QMap<QUuid, QString> ideas = dialog.ideas();
    // Here the titles stand alone, without the type name that the hyperlink editor adds.
    QCOMPARE(ideas.value(text->id()), QStringLiteral("Essay"));
    QCOMPARE(ideas.value(other->id()), QStringLiteral("Photo"));
    QCOMPARE(dialog.documentFileName(), document.fileName());
    // Without idea or document no idea is offered.
    dialog.setLink(AnchorTag(QStringLiteral("<a href=\"http://x.example\">X</a>")), nullptr, &document);
    QVERIFY(dialog.ideas().isEmpty());
    dialog.setLink(AnchorTag(QStringLiteral("<a href=\"http://x.example\">X</a>")), text, nullptr);
    QVERIFY(dialog.ideas().isEmpty());
    QVERIFY(dialog.documentFileName().isEmpty());
}

void TestHyperlinkIdeaEdit::linkDialogGivesTheEditedOrTheOriginalTag()
{
    LiveDocument document;
    IdeaNode *text = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::TextIdea));
    QWidget parent;
    const AnchorTag tag(QStringLiteral("<a href=\"http://x.example/\">Old</a>"));
    // Changes the title as a user would. setText() alone does not emit editingFinished, so it is
    // emitted by hand for the dialog to take over the text.
    const auto retitle = [](QDialog *dialog) {
        auto *title = dialog->findChild<QLineEdit *>(QStringLiteral("titleLE"));
        QVERIFY(title);
        title->setText(QStringLiteral("New"));
        emit title->editingFinished();
    };

    // Cancelled after the title was changed: the caller must get the original tag back, not the
    // half-edited one.
    answerDialog(false, retitle);
    AnchorTag result = IdeaTextLinkDialog::editLink(&parent, tag, text, &document);
    QCOMPARE(result.toString(), tag.toString());

    answerDialog(true, retitle);
    result = IdeaTextLinkDialog::editLink(&parent, tag, text, &document);
    QCOMPARE(result.text, QStringLiteral("New"));
    // Only the title was edited, so the address has to come through the dialog unchanged.
    QCOMPARE(result.url().host(), QStringLiteral("x.example"));
    // The text changes nothing in the document.
    QCOMPARE(document.undoStack()->count(), 0);
}

int main(int argc, char **argv)
{
    // The tests create widgets, which need a QApplication and not just a core application.
    return runSandboxedTest<QApplication, TestHyperlinkIdeaEdit>(argc, argv, &sandboxTmp);
}

#include "tst_hyperlinkideaedit.moc"
