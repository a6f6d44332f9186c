#include "app/views/ideanodetexteditdictionaryview.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "language/dictionary/dictionarydialogimpl.h"
#include "language/dictionary/dictionarymodel.h"
#include "tools/phrasebankfixture.h"
#include "widgets/dialogscript.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using Velto::SpellMan::DictionaryDialogImpl;
using Velto::SpellMan::DictionaryModel;

namespace {

// A small editor of one idea's text, without a window around it.
class IdeaTextView : public Velto::SpellMan::IdeaNodeTextEditDictionaryView
{
public:
    IdeaTextView(Velto::Document::IdeaNode *idea)
        : IdeaNodeTextEditDictionaryView(nullptr)
        , m_idea(idea)
    { }

    QTextEdit *textEdit() const override { return const_cast<QTextEdit *>(&m_edit); }
    void wordInserted() override { ++inserted; }
    Velto::Document::IdeaNode *ideaNode() const override { return m_idea; }

    int inserted = 0;

private:
    QTextEdit m_edit;
    Velto::Document::IdeaNode *m_idea;
};

} // namespace

class TestDictionaryDialog : public QObject
{
    Q_OBJECT

private:
    DictionaryModel m_model;

    // The definition link of `word`, clicked as the browser reports it.
    static void clickLink(DictionaryDialogImpl &dialog, const QString &word)
    {
        QVERIFY(dialog.textBrowser->toHtml().contains(QString("href=\"%1\"").arg(word)));
        emit dialog.textBrowser->anchorClicked(QUrl(word));
    }

private slots:
    void initTestCase()
    {
        m_model.addWord("Cell", "The unit of life, inside a membrane.");
        m_model.addWord("Membrane", "A layer around a cell.");
        m_model.addWord("Osmosis", "Water <moving> through a membrane.");
    }

    void opensOnTheWordWithTitleAndFonts()
    {
        DictionaryDialogImpl dialog(nullptr, &m_model, "cell");
        QCOMPARE(dialog.objectName(), QString("DictionaryDialogImpl"));
        QCOMPARE(dialog.windowTitle(), QString("Dictionary (3 words)"));
        QVERIFY(dialog.isModal());
        QVERIFY(dialog.windowFlags() & Qt::Tool);
        QCOMPARE(dialog.size(), QSize(535, 280));
        QCOMPARE(dialog.currentWordLE->text(), QString("cell"));
        QCOMPARE(dialog.textBrowser->toPlainText(), QString("The unit of life, inside a membrane."));
        QVERIFY(dialog.backTB->isEnabled());
        QVERIFY(dialog.textBrowser->loadResource(QTextDocument::ImageResource, QUrl("file:///etc/passwd"))
                    .isNull());

        DictionaryDialogImpl missing(nullptr, &m_model, "zebra");
        QCOMPARE(missing.textBrowser->toPlainText(), QString("No definition or word found"));
        DictionaryDialogImpl none(nullptr, nullptr, "cell");
        QCOMPARE(none.windowTitle(), QString("Dictionary (0 words)"));
        QCOMPARE(none.textBrowser->toPlainText(), QString("No definition or word found"));
    }

    void linksBackAndForward()
    {
        DictionaryDialogImpl dialog(nullptr, &m_model, "osmosis");
        QCOMPARE(dialog.textBrowser->toPlainText(), QString("Water <moving> through a membrane."));
        clickLink(dialog, "membrane");
        QCOMPARE(dialog.currentWord(), QString("membrane"));
        QCOMPARE(dialog.textBrowser->toPlainText(), QString("A layer around a cell."));
        QVERIFY(dialog.backTB->isEnabled());
        QCOMPARE(dialog.backTB->toolTip(), QString("osmosis"));
        QVERIFY(!dialog.forwardTB->isEnabled());
        clickLink(dialog, "cell");
        QTest::mouseClick(dialog.backTB, Qt::LeftButton);
        QCOMPARE(dialog.currentWord(), QString("membrane"));
        QCOMPARE(dialog.forwardTB->toolTip(), QString("cell"));
        QCOMPARE(dialog.backTB->toolTip(), QString("osmosis"));
        QTest::mouseClick(dialog.backTB, Qt::LeftButton);
        QCOMPARE(dialog.currentWordLE->text(), QString("osmosis"));
        QVERIFY(!dialog.backTB->isEnabled());
        QTest::mouseClick(dialog.forwardTB, Qt::LeftButton);
        QCOMPARE(dialog.currentWord(), QString("membrane"));
        // A new search drops the forward history.
        dialog.currentWordLE->setText("os");
        QTest::mouseClick(dialog.searchPB, Qt::LeftButton);
        QVERIFY(!dialog.forwardTB->isEnabled());
        QCOMPARE(dialog.backTB->toolTip(), QString("membrane"));
        QVERIFY(dialog.textBrowser->toHtml().contains("href=\"Osmosis\""));
    }

    void insertAnswersTheWordLastShown()
    {
        DictionaryDialogImpl dialog(nullptr, &m_model, "");
        QTest::mouseClick(dialog.insertPB, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        clickLink(dialog, "Membrane");
        dialog.currentWordLE->setText("typed but not searched");
        Velto::UIUtil::DialogScript script;
        script.handleDialog([](QDialog *shown) { shown->findChild<QPushButton *>("insertPB")->click(); });
        QCOMPARE(dialog.execWord(), QString("Membrane"));
        script.handleDialog([](QDialog *shown) { shown->findChild<QPushButton *>("cancelPB")->click(); });
        QCOMPARE(dialog.execWord(), QString());
    }

    void ideaViewReplacesTheSelection()
    {
        using Velto::Document::IdeaNode;
        const auto document
            = PhraseBankFixture::make({ { "Topic", -1, "" }, { "Link", 0, "", IdeaNode::HyperlinkIdea } });
        IdeaNode *text = nullptr;
        IdeaNode *link = nullptr;
        for (Velto::Document::Node *node : document->documentNode()->childNodes()) {
            if (auto *idea = qobject_cast<IdeaNode *>(node))
                (idea->subtype() == IdeaNode::TextIdea ? text : link) = idea;
        }
        QVERIFY(text && link);
        IdeaTextView view(text);
        QVERIFY(view.isTextIdea());
        view.textEdit()->setPlainText("a big cel here");
        QTextCursor cursor = view.textEdit()->textCursor();
        cursor.setPosition(6);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        view.textEdit()->setTextCursor(cursor);
        QCOMPARE(view.selectedText(), QString("cel"));
        QVERIFY(view.insertWord("cell"));
        QCOMPARE(view.textEdit()->toPlainText(), QString("a big cell here"));
        QCOMPARE(view.inserted, 1);

        IdeaTextView other(link);
        QVERIFY(!other.isTextIdea());
        QCOMPARE(other.selectedText(), QString());
        QVERIFY(!other.insertWord("cell"));
        IdeaTextView nothing(nullptr);
        QVERIFY(!nothing.insertWord("cell"));
        QCOMPARE(nothing.inserted, 0);
    }
};

QTEST_MAIN(TestDictionaryDialog)
#include "tst_dictionarydialog.moc"
