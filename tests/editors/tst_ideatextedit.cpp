#include "app/container/container.h"
#include "app/views/phrasebankview.h"
#include "app/views/speechjob.h"
#include "app/views/spellcheckjob.h"
#include "app/views/spellview.h"
#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/livedocument.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "editors/text/ideatexteditmainwidget.h"
#include "editors/text/ideatexteditwidget.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "io/native/nodeclipboard.h"
#include "language/spelling/spellinginstaller.h"
#include "mapview/canvas/canvaspaste.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"
#include "widgets/dialogscript.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QMainWindow>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using Velto::DocUI::IdeaTextEditMainWidget;
using Velto::DocUI::IdeaTextEditWidget;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;

namespace {

// One record per "TY  -" line, tagged by the "ID  -" line that follows.
QList<Velto::BibRefLib::BibRefStruct> textRis(const QString &text)
{
    QList<Velto::BibRefLib::BibRefStruct> records;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("TY  -"))) {
            records.append(Velto::BibRefLib::BibRefStruct());
            records.last().setRefType(1);
        } else if (line.startsWith(QLatin1String("ID  -")) && !records.isEmpty()) {
            records.last().setFieldValue(Velto::BibRefLib::BibUtils::FieldTag, line.mid(5).trimmed());
        }
    }
    return records;
}

// Drops the data on the editor as a drag from another program would.
bool dropOn(QTextEdit &editor, QMimeData *data)
{
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor.viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor.viewport(), &drop);
    return drop.isAccepted();
}

// The ideas linked to `idea` on layer 0, in either direction.
QList<IdeaNode *> linkedIdeas(LiveDocument &document, IdeaNode *idea)
{
    QList<IdeaNode *> linked;
    for (Velto::Document::Node *node : document.documentNode()->childNodes()) {
        LinkNode *link = LinkNode::toLinkNode(node);
        if (!link)
            continue;
        if (link->fromIdea() == idea)
            linked.append(link->toIdea());
        else if (link->toIdea() == idea)
            linked.append(link->fromIdea());
    }
    return linked;
}

QList<IdeaNode *> ideasOfKind(LiveDocument &document, int kind)
{
    QList<IdeaNode *> ideas;
    for (Velto::Document::Node *node : document.documentNode()->childNodes())
        if (IdeaNode *idea = IdeaNode::toIdeaNode(node); idea && idea->subtype() == kind)
            ideas.append(idea);
    return ideas;
}

// A window's container with a spell manager that answers every look-up with one word.
class LookUpContainer : public Velto::VeltoBase::Container, public Velto::SpellMan::SpellManagerIF
{
public:
    LookUpContainer() { spellManagerIF = this; }
    QMainWindow *docWindow() const override { return nullptr; }
    QMainWindow *mainWindow() const override { return nullptr; }
    void setDocWindow(QMainWindow *) override { }

    void addContextMenuActions(Velto::SpellMan::SpellView *, QMenu *, bool) override { }
    bool spellCheckerReady() override { return true; }
    void saveAddedWords() override { }
    QString runDictionaryDialog(QWidget *, const QString &word) override
    {
        lookedUp.append(word);
        return QStringLiteral("estuary");
    }

    void attachSpellButton(QObject *view, Velto::VeltoWidgets::SpellCheckerToolButtonMenu *button) override
    {
        spellView = view;
        spellButton = button;
    }

    QStringList lookedUp;
    QObject *spellView = nullptr;
    Velto::VeltoWidgets::SpellCheckerToolButtonMenu *spellButton = nullptr;
};

Velto::PhraseBankMan::PhraseBankChoice choosePhrase(
    Velto::VeltoBase::Container *, const QString &, const QRect &)
{
    return { QRect(), QStringLiteral("Rivers/Verbs"), QStringLiteral("meanders") };
}

void setStoredOption(const QString &name, const QVariant &value)
{
    Velto::UIUtil::SettingsVariableContainerSingleton::instance()->setValue(name, name, value);
}

} // namespace

// The text idea editor: pasted and dropped ideas, records, pictures, web pages and quotations become
// ideas of the map with references in the text; and the text idea window around it.
class TestIdeaTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void typingIsAnUndoStepOfTheMap();
    void ideasOfTheSameDocumentAreOnlyReferredTo();
    void ideasOfAnotherDocumentAreCopiedAndLinked();
    void recordsBecomeCollapsedReferenceIdeas();
    void quotationAsksAndMakesAReference_data();
    void quotationAsksAndMakesAReference();
    void webAddresses_data();
    void webAddresses();
    void otherSchemesAreNotFetched();
    void readOnlyRefusesEveryPaste();
    void anchorToolTipNamesTheIdea();
    void windowFollowsTitleLockAndTaskDone();
    void addRefWritesItsAnchorAtTheCursor();
    void dictionaryAndPhraseBankWriteAtTheCursor();
    void spellCheckAndSpeechWalkTheEditorText();

private:
    void setFeature(int feature, bool on);

    Velto::FeatureMan::Features m_features;
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_base;
};

void TestIdeaTextEdit::initTestCase()
{
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::MMView::setBibReferenceReaders(
        { [](const QString &) { return QList<Velto::BibRefLib::BibRefStruct>(); },
            [](const QString &text) { return text.contains(QLatin1String("TY  -")); }, &textRis });

    QVERIFY(m_dir.isValid());
    QImage picture(16, 12, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_dir.filePath(QStringLiteral("river.png")), "PNG"));
    QFile page(m_dir.filePath(QStringLiteral("page.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Velto Page</title></head><body>hello</body></html>");
    page.close();
    QFile ris(m_dir.filePath(QStringLiteral("refs.ris")));
    QVERIFY(ris.open(QIODevice::WriteOnly));
    ris.write("TY  - JOUR\nID  - Down2020\nER  - \n");
    ris.close();
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(QStringLiteral("python3"),
        { QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
            QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
            m_dir.path() });
    QVERIFY(m_server.waitForStarted());
    const QRegularExpression port(QStringLiteral("port (\\d+)"));
    QString output;
    QTRY_VERIFY_WITH_TIMEOUT((output += QString::fromUtf8(m_server.readAll())).contains(port), 10000);
    m_base = QStringLiteral("http://127.0.0.1:%1/").arg(port.match(output).captured(1));
}

void TestIdeaTextEdit::init()
{
    m_features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    for (int feature : { 100, 115, 152 })
        setFeature(feature, true);
    setFeature(153, false);
}

void TestIdeaTextEdit::cleanupTestCase()
{
    Velto::MMView::setBibReferenceReaders({});
    m_server.kill();
    m_server.waitForFinished();
}

void TestIdeaTextEdit::setFeature(int feature, bool on)
{
    m_features.setFeature(feature, on);
    FeatureManager::overrideFeatures(m_features);
}

void TestIdeaTextEdit::typingIsAnUndoStepOfTheMap()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    IdeaTextEditWidget editor(&document, idea, nullptr, nullptr, &document, false);
    QTest::keyClicks(&editor, QStringLiteral("Tides"));
    QVERIFY(idea->text().contains(QLatin1String("Tides")));
    QVERIFY(document.undoStack()->count() >= 1);
    document.undoStack()->undo();
    QVERIFY(!idea->text().contains(QLatin1String("Tides")));
    QVERIFY(!editor.toPlainText().contains(QLatin1String("Tides")));
}

void TestIdeaTextEdit::ideasOfTheSameDocumentAreOnlyReferredTo()
{
    LiveDocument document;
    IdeaNode *edited = document.addIdea();
    IdeaNode *other = document.addIdea();
    other->setTitle_p(QStringLiteral("Deltas <&>"));
    document.undoStack()->clear();
    const int ideas = document.documentNode()->childNodes().size();

    QMimeData data;
    QVERIFY(Velto::Document::NodeClipboard::writeNodes(&data, { other }));
    IdeaTextEditWidget editor(&document, edited, nullptr, nullptr, &document, false);
    QVERIFY(dropOn(editor, &data));

    QCOMPARE(document.documentNode()->childNodes().size(), ideas);
    QCOMPARE(editor.toPlainText().trimmed(), QStringLiteral("[Deltas <&>]"));
    QVERIFY(edited->text().contains(QStringLiteral("href=\"#%1\"").arg(other->id().toString())));
}

void TestIdeaTextEdit::ideasOfAnotherDocumentAreCopiedAndLinked()
{
    LiveDocument source;
    IdeaNode *reference = source.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    reference->setTitle_p(QStringLiteral("Down 2020"));
    IdeaNode *picture = source.addIdea(IdeaNode::typeCodeOf(IdeaNode::ImageIdea));
    picture->setTitle_p(QStringLiteral("Estuary"));
    QMimeData data;
    QVERIFY(Velto::Document::NodeClipboard::writeNodes(&data, { reference, picture }));

    LiveDocument document;
    IdeaNode *edited = document.addIdea();
    edited->setTitle_p(QStringLiteral("Rivers"));
    edited->setCentralIdea_p(0, true, false);
    IdeaTextEditWidget editor(&document, edited, nullptr, nullptr, &document, false);
    const int before = document.undoStack()->index();
    QVERIFY(dropOn(editor, &data));

    const QList<IdeaNode *> references = ideasOfKind(document, IdeaNode::ReferenceIdea);
    const QList<IdeaNode *> pictures = ideasOfKind(document, IdeaNode::ImageIdea);
    const QList<IdeaNode *> bibliographies = ideasOfKind(document, IdeaNode::BibliographyIdea);
    QCOMPARE(references.size(), 1);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(bibliographies.size(), 1);
    QVERIFY(references.first()->id() != reference->id());
    QVERIFY(linkedIdeas(document, references.first()).contains(bibliographies.first()));
    QVERIFY(references.first()->isCollapsed(0));
    QVERIFY(linkedIdeas(document, pictures.first()).contains(edited));
    QCOMPARE(editor.toPlainText().simplified(), QStringLiteral("[Down 2020] [Estuary]"));
    QVERIFY(edited->text().contains(QStringLiteral("#%1").arg(pictures.first()->id().toString())));

    // The paste is one step of the map, and Undo takes it back whole.
    QCoreApplication::processEvents();
    QCOMPARE(document.undoStack()->index(), before + 1);
    document.undoStack()->undo();
    QVERIFY(ideasOfKind(document, IdeaNode::ReferenceIdea).isEmpty());
    QVERIFY(!edited->text().contains(QLatin1String("Estuary")));
}

void TestIdeaTextEdit::recordsBecomeCollapsedReferenceIdeas()
{
    LiveDocument document;
    IdeaNode *edited = document.addIdea();
    edited->setCentralIdea_p(0, true, false);
    IdeaTextEditWidget editor(&document, edited, nullptr, nullptr, &document, false);
    DialogScript script;
    QMimeData data;
    data.setText(QStringLiteral("TY  - JOUR\nID  - Down2020\nER  - \nTY  - BOOK\nID  - Reed1999\nER  - \n"));
    QVERIFY(dropOn(editor, &data));

    QVERIFY(script.messageBoxes().isEmpty());
    const QList<IdeaNode *> references = ideasOfKind(document, IdeaNode::ReferenceIdea);
    QCOMPARE(references.size(), 2);
    IdeaNode *bibliography = ideasOfKind(document, IdeaNode::BibliographyIdea).value(0);
    QVERIFY(bibliography);
    for (IdeaNode *reference : references) {
        QVERIFY(reference->isCollapsed(0));
        QVERIFY(linkedIdeas(document, reference).contains(bibliography));
        QVERIFY(edited->text().contains(QStringLiteral("#%1").arg(reference->id().toString())));
    }
}

void TestIdeaTextEdit::quotationAsksAndMakesAReference_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("title");
    QTest::newRow("long text shortened, pattern used")
        << QStringLiteral("\u201c%quote%\u201d") << QStringLiteral("Rivers carve <deep> valleys")
        << QStringLiteral("\u201cRivers carve <deep> valleys\u201d")
        << QStringLiteral("Reference to \"Rivers carve <deep> ...\"");
    QTest::newRow("exactly twenty characters kept, no placeholder")
        << QStringLiteral("(quote)") << QStringLiteral("Twenty characters ok")
        << QStringLiteral("Twenty characters ok") << QStringLiteral("Reference to \"Twenty characters ok\"");
}

void TestIdeaTextEdit::quotationAsksAndMakesAReference()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, title);
    setFeature(153, true);
    LiveDocument document;
    document.documentSettings()->bibStyle()->setInTextQuoteStyleString(pattern);
    IdeaNode *edited = document.addIdea();
    IdeaTextEditWidget editor(&document, edited, nullptr, nullptr, &document, false);
    DialogScript script;
    script.answer(QMessageBox::Yes);
    QMimeData data;
    data.setText(text);
    QVERIFY(dropOn(editor, &data));

    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Paste Text as Quotation?"));
    QVERIFY(editor.toPlainText().startsWith(shown));
    const QList<IdeaNode *> references = ideasOfKind(document, IdeaNode::ReferenceIdea);
    QCOMPARE(references.size(), 1);
    QCOMPARE(references.first()->refType(), 14);
    QCOMPARE(references.first()->refFieldValue(24).toString(), title);
    QCOMPARE(references.first()->refFieldValue(33).toString(), text);
    QVERIFY(references.first()->refFieldValue(32).isValid());

    // No pastes the text as it is.
    DialogScript refuse;
    refuse.answer(QMessageBox::No);
    editor.clear();
    QVERIFY(dropOn(editor, &data));
    QCOMPARE(editor.toPlainText(), text);
    QCOMPARE(ideasOfKind(document, IdeaNode::ReferenceIdea).size(), 1);
}

void TestIdeaTextEdit::webAddresses_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("upperScheme");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<int>("kind");
    QTest::newRow("picture: image idea")
        << QStringLiteral("river.png") << false << QStringList { QStringLiteral("Paste as Image Idea?") }
        << int(IdeaNode::ImageIdea);
    QTest::newRow("upper-case scheme still an address")
        << QStringLiteral("river.png") << true << QStringList { QStringLiteral("Paste as Image Idea?") }
        << int(IdeaNode::ImageIdea);
    QTest::newRow("records: reference ideas")
        << QStringLiteral("refs.ris") << false
        << QStringList { QStringLiteral("Paste as Bibliographic Reference?") }
        << int(IdeaNode::ReferenceIdea);
    QTest::newRow("web page: reference to the page")
        << QStringLiteral("page.html") << false
        << QStringList { QStringLiteral("Paste Hyperlink as Bibliographic Reference?") }
        << int(IdeaNode::ReferenceIdea);
}

void TestIdeaTextEdit::webAddresses()
{
    QFETCH(QString, path);
    QFETCH(bool, upperScheme);
    QFETCH(QStringList, questions);
    QFETCH(int, kind);
    LiveDocument document;
    IdeaNode *edited = document.addIdea();
    IdeaTextEditWidget editor(&document, edited, nullptr, nullptr, &document, false);
    DialogScript script;
    script.answer(QMessageBox::Yes);
    QString address = m_base + path;
    if (upperScheme)
        address.replace(0, 4, QStringLiteral("HTTP"));
    QMimeData data;
    data.setText(address);
    QVERIFY(dropOn(editor, &data));

    QStringList asked;
    for (const auto &box : script.messageBoxes())
        asked.append(box.title);
    QCOMPARE(asked, questions);
    const QList<IdeaNode *> made = ideasOfKind(document, kind);
    QCOMPARE(made.size(), 1);
    QVERIFY(edited->text().contains(QStringLiteral("#%1").arg(made.first()->id().toString())));
    if (kind == IdeaNode::ImageIdea) {
        QCOMPARE(made.first()->title(), QStringLiteral("river"));
        QVERIFY(linkedIdeas(document, edited).contains(made.first()));
    }
}

void TestIdeaTextEdit::otherSchemesAreNotFetched()
{
    LiveDocument document;
    IdeaNode *edited = document.addIdea();
    IdeaTextEditWidget editor(&document, edited, nullptr, nullptr, &document, false);
    DialogScript script;
    QMimeData data;
    data.setText(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("river.png"))).toString());
    QVERIFY(dropOn(editor, &data));
    QVERIFY(script.messageBoxes().isEmpty());
    QVERIFY(ideasOfKind(document, IdeaNode::ImageIdea).isEmpty());
}

void TestIdeaTextEdit::readOnlyRefusesEveryPaste()
{
    LiveDocument document;
    IdeaNode *edited = document.addIdea();
    IdeaNode *other = document.addIdea();
    IdeaTextEditWidget editor(&document, edited, nullptr, nullptr, &document, false);
    editor.setReadOnly(true);
    QMimeData data;
    QVERIFY(Velto::Document::NodeClipboard::writeNodes(&data, { other }));
    data.setText(QStringLiteral("TY  - JOUR\nER  - \n"));
    QVERIFY(!dropOn(editor, &data));
    QVERIFY(edited->text().isEmpty() || !edited->text().contains(QLatin1String("href")));
    QCOMPARE(document.undoStack()->count(), 0);
}

void TestIdeaTextEdit::anchorToolTipNamesTheIdea()
{
    LiveDocument document;
    IdeaNode *edited = document.addIdea();
    IdeaNode *other = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ImageIdea));
    other->setTitle_p(QStringLiteral("Estuary"));
    IdeaTextEditWidget editor(&document, edited, nullptr, nullptr, &document, false);
    QCOMPARE(editor.hyperlinkDisplayText(QLatin1Char('#') + other->id().toString()),
        QStringLiteral("%1 \"Estuary\"").arg(Velto::Document::NodeTypes::typeName(IdeaNode::ImageIdea)));
    QCOMPARE(editor.hyperlinkDisplayText(QStringLiteral("https://example.org")),
        QStringLiteral("https://example.org"));
    const QString unknown = QLatin1Char('#') + QUuid::createUuid().toString();
    QCOMPARE(editor.hyperlinkDisplayText(unknown), unknown);
}

// "Add Ref" in the window: the reference to another idea goes in as its "[title]" anchor where the
// cursor is (or was, before a new reference idea was made); a locked idea takes none.
void TestIdeaTextEdit::addRefWritesItsAnchorAtTheCursor()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    IdeaNode *other = document.addIdea();
    other->setTitle_p(QStringLiteral("Estuary <mud>"));
    QWidget host;
    IdeaTextEditMainWidget window(idea, nullptr, &document, &host, QStringLiteral("Tides"), -1);
    QCOMPARE(window.targetIdea(), idea);
    window.ideaEditor()->setPlainText(QStringLiteral("Rivers meet the sea."));

    window.setCursorPosition(6);
    QCOMPARE(window.cursorPosition(), 6);
    window.setCursorPosition(1000);
    QCOMPARE(window.cursorPosition(), 20);
    window.setCursorPosition(6);
    window.insertReference(other);
    const QString html = window.ideaEditor()->toHtml();
    QVERIFY(html.contains(QStringLiteral("href=\"#%1\"").arg(other->id().toString())));
    QVERIFY(window.ideaEditor()->toPlainText().contains(QStringLiteral("[Estuary <mud>]")));
    QVERIFY(window.ideaEditor()->toPlainText().startsWith(QStringLiteral("Rivers")));

    idea->setIsLocked(true);
    const QString before = window.ideaEditor()->toHtml();
    window.insertReference(other);
    QCOMPARE(window.ideaEditor()->toHtml(), before);
}

void TestIdeaTextEdit::windowFollowsTitleLockAndTaskDone()
{
    setFeature(104, true);
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    idea->setTitle_p(QStringLiteral("Tides"));
    QWidget host;
    IdeaTextEditMainWidget window(idea, nullptr, &document, &host, QStringLiteral("Tides"), -1);
    QVERIFY(window.extraToolBar());
    QVERIFY(!window.isReadOnly());

    idea->setTitle(QStringLiteral("Currents"));
    QCOMPARE(host.windowTitle(), QStringLiteral("Currents"));

    idea->setIsLocked(true);
    QVERIFY(window.isReadOnly());
    QVERIFY(window.extraToolBar()->isHidden());
    idea->setIsLocked(false);
    QVERIFY(!window.isReadOnly());
    QVERIFY(!window.extraToolBar()->isHidden());

    // Task done both ways, as an undo step of the map.
    QVERIFY(window.taskDoneAction() && window.taskDoneAction()->isCheckable());
    document.undoStack()->clear();
    window.taskDoneAction()->trigger();
    QVERIFY(idea->taskDone());
    QCOMPARE(document.undoStack()->count(), 1);
    document.undoStack()->undo();
    QVERIFY(!window.taskDoneAction()->isChecked());

    QVERIFY(window.pointsBox());
    window.pointsBox()->setValue(120);
    QCOMPARE(window.pointsBox()->value(), 99);
    QCOMPARE(idea->examPoints(), 99);

    // Without editing in the variant, unlocking keeps the text read-only.
    setFeature(100, false);
    idea->setIsLocked(true);
    idea->setIsLocked(false);
    QVERIFY(window.isReadOnly());
}

// "Open Dictionary" shows while subject dictionaries are chosen and replaces the selection with the
// word looked up; "Open Phrasebank" inserts the chosen phrase and keeps its group in the idea. A locked
// idea takes neither.
void TestIdeaTextEdit::dictionaryAndPhraseBankWriteAtTheCursor()
{
    setFeature(51, true);
    setFeature(59, true);
    setStoredOption(QStringLiteral("subjectdictionarieslist"), QString());
    Velto::PhraseBankMan::PhraseBankView::setDialogRunner(&choosePhrase);
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    LookUpContainer container;
    QWidget host;
    IdeaTextEditMainWidget window(idea, &container, &document, &host, QStringLiteral("Rivers"), -1);
    QAction *dictionary = window.dictionaryAction();
    QVERIFY(dictionary && window.phraseBankAction());
    QVERIFY(!dictionary->isVisible());
    setStoredOption(QStringLiteral("subjectdictionarieslist"), QStringLiteral("Biology.txt"));
    QVERIFY(dictionary->isVisible());

    QTextEdit *editor = window.editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("a wide delta"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(7);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    document.undoStack()->clear();
    dictionary->trigger();
    QCOMPARE(container.lookedUp, QStringList { QStringLiteral("delta") });
    QCOMPARE(editor->toPlainText(), QStringLiteral("a wide estuary"));
    QCOMPARE(document.undoStack()->count(), 1);

    window.phraseBankAction()->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("a wide estuarymeanders"));
    QCOMPARE(idea->phrasePath(), QStringLiteral("Rivers/Verbs"));

    idea->setIsLocked(true);
    idea->setPhrasePath_p(QString());
    const QString locked = editor->toPlainText();
    dictionary->trigger();
    window.phraseBankAction()->trigger();
    QCOMPARE(editor->toPlainText(), locked);
    QVERIFY(idea->phrasePath().isEmpty());

    Velto::PhraseBankMan::PhraseBankView::setDialogRunner(nullptr);
    setStoredOption(QStringLiteral("subjectdictionarieslist"), QString());
}

// The window's spell button is handed to the spell manager with the window as the view to check; the
// check walks the editor's text as one chunk, and nothing of a locked idea. Reading aloud reads it too.
void TestIdeaTextEdit::spellCheckAndSpeechWalkTheEditorText()
{
    setFeature(58, true);
    Velto::SpellCheckerLib::installSpelling();
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    LookUpContainer container;
    QWidget host;
    IdeaTextEditMainWidget window(idea, &container, &document, &host, QStringLiteral("Tides"), -1);
    QVERIFY(window.spellButton());
    QCOMPARE(container.spellView, static_cast<QObject *>(&window));
    QCOMPARE(container.spellButton, window.spellButton());

    QTest::keyClicks(window.editor(), QStringLiteral("tidal flats"));
    QVERIFY(window.canCheckSpelling());
    const QVariant start = window.startJob();
    const auto [next, chunk] = window.nextChunk(start);
    QVERIFY(chunk);
    QCOMPARE(chunk->nextWord(chunk->startChunk()).second, QStringLiteral("tidal"));
    chunk->finishChunk(false);
    QVERIFY(!window.nextChunk(next).second);
    window.finishJob(false);

    // Reading aloud walks the same text, also of a locked idea.
    idea->setIsLocked(true);
    QVERIFY(!window.canCheckSpelling());
    QVERIFY(!window.nextChunk(window.startJob()).second);
    QVERIFY(window.hasSpeechSelection());
    const auto spoken = window.next(window.start());
    QVERIFY(dynamic_cast<Velto::SpeechLib::SpeechChunk *>(spoken.second));
    QCOMPARE(spoken.second->parent(), window.editor());
    QVERIFY(!window.next(spoken.first).second);
    window.finish(false);
    Velto::SpellCheckerLib::uninstallSpelling();
}

QTEST_MAIN(TestIdeaTextEdit)
#include "tst_ideatextedit.moc"
