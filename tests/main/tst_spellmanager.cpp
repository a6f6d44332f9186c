/*
 * Drives the spell manager of a real document window: which actions exist, how word lists load and
 * save, and how spell checks and dictionary look-ups run. A setting changed through spelling()
 * takes effect at once, and the tests read the result from the manager's message signal, from the
 * shared SpellChecker instance and from files in one temporary folder. Settings, features and
 * checker are shared by the whole process, so init() puts them back before each test and cleanup()
 * deletes the windows. Dialogs are handled by a DialogScript that must exist before the action
 * that opens them, because that action returns only after the dialog has closed.
 */
#include "app/container/container.h"
#include "app/docwindows/documentservices.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionkeys.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingsuimanager.h"
#include "app/views/dictionaryview.h"
#include "app/views/spellview.h"
#include "app/widgetset/coloractions.h"
#include "app/widgetset/toolbuttonmenus.h"
#include "docman/documentmanagersingleton.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "foundation/settingssandbox.h"
#include "language/dictionary/dictionarymodel.h"
#include "language/dictionaryfolder.h"
#include "language/options/spelloptionsdialog.h"
#include "language/spelling/spellchecker.h"
#include "language/spelling/spellmanager.h"
#include "language/spelling/spellsettingscontainer.h"
#include "language/spelling/spelltextedit.h"
#include "main/container/containerfactoryimpl.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::SpellCheckerLib::SpellChecker;
using Velto::SpellMan::SpellManager;
using Velto::SpellOptionsUI::SpellSettingsContainer;
using Velto::UIUtil::DialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// main() passes its address to runSandboxedTest(), and initTestCase() copies the value into
// TMPDIR.
QByteArray sandboxTmp;

SpellSettingsContainer *spelling()
{
    return Velto::SpellOptionsUI::spellSettings();
}

// Starts from the master set and changes two features, leaving the rest at their master values.
// The override is global and lasts beyond the test, which is why init() calls this again with both
// switched on.
void setFeatures(bool spellChecker, bool dictionaries)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(58, spellChecker);
    features.setFeature(54, dictionaries);
    FeatureManager::overrideFeatures(features);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly truncates, so nothing of an older file with the same name survives. A short write
    // or an error (-1) differs from the size and gives false. The file closes on return, so the
    // manager can read it straight away.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The split keeps the empty piece after a final newline: "a\nb\n" gives "a", "b" and "". A
    // file that cannot be opened gives an empty list instead.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// Separators become "|" so that they show up in a comparison rather than as empty texts.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList list;
    for (QAction *action : actions)
        list << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return list;
}

// A small view of its own: one text edit, checked as one chunk.
class TextView : public QWidget, public Velto::SpellMan::SpellView
{
    Q_OBJECT

public:
    // edit must stay declared before job: members are initialised in the order of declaration, and
    // job is built from edit.
    explicit TextView(Velto::VeltoBase::Container *container)
        : SpellView(container)
        , edit(new QTextEdit(this))
        , job(new Velto::SpellCheckerLib::SpellTextEdit(edit, SpellChecker::instance(), edit))
    {
        // This is what makes SpellManager::spellView() return the view once the edit has the
        // focus.
        SpellView::trackFocus(this, edit);
    }

    // Text of white space alone counts as nothing to check, which also keeps the spell entry out
    // of the context menu.
    bool canCheckSpelling() override { return !edit->toPlainText().trimmed().isEmpty(); }
    // The position is a simple counter. At 0 the single chunk is handed out together with the next
    // position, 1; at any other position the chunk is null and the position comes back unchanged,
    // which marks the end.
    std::pair<QVariant, Velto::SpellCheckerLib::SpellCheckChunk *> nextChunk(const QVariant &at) override
    {
        return at.toInt() == 0
            ? std::make_pair(QVariant(1), static_cast<Velto::SpellCheckerLib::SpellCheckChunk *>(job))
            : std::make_pair(at, nullptr);
    }
    // The word count is read after the job has started. The 0 returned is the position for which
    // nextChunk() hands out the chunk.
    QVariant startJob() override
    {
        job->startJob();
        m_wordCount = job->wordCount();
        return 0;
    }
    void finishJob(bool) override { }

    QTextEdit *edit;
    Velto::SpellCheckerLib::SpellTextEdit *job;
};

// A small view of its own for the dictionary: a line edit whose selection is looked up.
class WordView : public QWidget, public Velto::SpellMan::DictionaryView
{
    Q_OBJECT

public:
    explicit WordView(Velto::VeltoBase::Container *container)
        : DictionaryView(container)
        , edit(new QLineEdit(this))
    {
        // Does for SpellManager::dictionaryView() what the text view does for spellView(): the
        // view is known to the manager once its line edit has the focus.
        DictionaryView::trackFocus(this, edit);
    }

    bool isTextIdea() const override { return true; }
    // QLineEdit::insert() replaces the selected text, so with "cel" selected in "the cel wall",
    // inserting "Cell" gives "the Cell wall".
    bool insertWord(const QString &word) override
    {
        edit->insert(word);
        return true;
    }
    // The dictionary dialog opens with this text as its current word.
    QString selectedText() const override { return edit->selectedText(); }

    QLineEdit *edit;
};

} // namespace

// QtTest runs the private slots in the order of their declaration, with init() and cleanup()
// around each test and, for a test with a _data() slot, around each of its rows.
class TestSpellManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void actionsByFeature_data();
    void actionsByFeature();
    void dictionaryPathRule();
    void loadingReportsEachStep();
    void missingAffixFileIsReported();
    void wordFilesBySuffix_data();
    void wordFilesBySuffix();
    void oversizedListIsSkipped();
    void personalListRoundTrip();
    void failedSaveKeepsTheOldFile();
    void settingChangeKeepsAddedWords();
    void mutatedWordFilesNeverCrash();
    void contextMenuOffersSpell();
    void spellCheckOfTheFocusedView();
    void attachedButtonChecksItsOwnView();
    void optionsDialogSavesFirstAndPassesTheLanguageOn();
    void dictionaryLookUpOfTheFocusedView();
    void dictionaryWithoutWordsOffersTheSubjectTab();

private:
    DocWindow *openWindow();
    SpellManager *manager(DocWindow *window);
    QStringList messagesOf(SpellManager *manager, const std::function<void()> &action);

    // Installed by pointer in initTestCase(), so it has to live as long as windows are being
    // opened. As a member it lasts through cleanupTestCase().
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
    DictionaryFolder m_dictionaries;
    // Shared by all the tests and removed with its content when the test object goes. Files
    // written by one test are still there for the next, so a test must not count on an empty
    // folder.
    QTemporaryDir m_dir;
};

void TestSpellManager::initTestCase()
{
    // On Unix, Qt takes the temporary path from TMPDIR, so temporary files made from here on land
    // in the sandbox.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::SpellMan::registerSpellManager();
    Velto::SpellOptionsUI::registerSpellOptionsPage();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(Velto::DocMan::DocumentManagerSingleton::instance());
    // The other tests load this dictionary. When a check in initTestCase() fails, QtTest skips the
    // test functions instead of letting each one fail for the same reason.
    QVERIFY(!m_dictionaries.add(QStringLiteral("en_GB")).isEmpty());
    QVERIFY(m_dir.isValid());
    QDir().mkpath(m_dir.filePath(QStringLiteral("subjects")));
}

void TestSpellManager::init()
{
    setFeatures(true, true);
    // A language, subject list or file name set by one test would otherwise still apply in the
    // next.
    spelling()->resetPreferences();
    // The folders below are the test's own, not those beside the program.
    AppEnv::instance()->setUseDefaultProgramFolders(false);
    AppEnv::instance()->setDictionariesFolder(m_dictionaries.path());
    AppEnv::instance()->setSubjectDictionariesFolder(m_dir.filePath(QStringLiteral("subjects")));
    spelling()->setPersonalDictionaryFileName(m_dir.filePath(QStringLiteral("MyDictionary.txt")));
    // Personal words live both on disk and in the shared checker. Both copies have to go, or a
    // word added by one test would count as known in the next and no dialog would ask about it.
    QFile::remove(m_dir.filePath(QStringLiteral("MyDictionary.txt")));
    SpellChecker::instance()->setPersonalWords({});
}

void TestSpellManager::cleanup()
{
    // The list holds guarded pointers. One whose window is already gone is null, and deleting null
    // does nothing.
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Objects released with deleteLater() would wait for an event loop. Sending their events here
    // frees them before the next test opens a window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestSpellManager::cleanupTestCase()
{
    // The singletons are destroyed here, while the application object still exists, and not at
    // program exit.
    Velto::Util::Singleton::destroyAll();
}

// Opens a copy of the sample document and returns its window, or null when opening fails. The copy
// is made once and then reused, so the file among the test data is not the one opened here.
DocWindow *TestSpellManager::openWindow()
{
    const QString file = m_dir.filePath(QStringLiteral("small.vtd"));
    if (!QFile::exists(file))
        QFile::copy(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd"), file);
    if (!Velto::DocMan::DocumentManagerSingleton::instance()->openFile(nullptr, file))
        return nullptr;
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    // No other window is open at this point, since cleanup() deletes them after each test, so the
    // last entry is the one just opened.
    return windows.isEmpty() ? nullptr : windows.last().data();
}

// Passes a null window through as a null manager, so a caller needs just one check to cover both a
// failed open and a window without a manager.
SpellManager *TestSpellManager::manager(DocWindow *window)
{
    return window ? window->container()->spellManager : nullptr;
}

// Returns the messages sent while the action runs; the spy goes away with this call, so later ones
// are missed. A message with a timeout other than 0 takes two entries: "Dictionary loaded with 2
// words" sent with 2000 is followed by "timeout 2000".
QStringList TestSpellManager::messagesOf(SpellManager *manager, const std::function<void()> &action)
{
    QSignalSpy spy(manager, &SpellManager::message);
    action();
    QStringList list;
    for (const QList<QVariant> &args : spy) {
        list << args.at(0).toString();
        if (args.at(1).toInt() != 0)
            list << QStringLiteral("timeout %1").arg(args.at(1).toInt());
    }
    return list;
}

void TestSpellManager::actionsByFeature_data()
{
    QTest::addColumn<bool>("spellChecker");
    QTest::addColumn<bool>("dictionaries");
    QTest::newRow("both") << true << true;
    QTest::newRow("no dictionaries") << true << false;
    QTest::newRow("no spell checker") << false << true;
}

void TestSpellManager::actionsByFeature()
{
    QFETCH(bool, spellChecker);
    QFETCH(bool, dictionaries);
    // The override is in place before the window opens, so the manager sets up its actions under
    // these features.
    setFeatures(spellChecker, dictionaries);
    DocWindow *window = openWindow();
    QVERIFY(window);
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    const QStringList tools = texts(window->container()->popupMenuManager->menu(3)->actions());
    QCOMPARE(bool(spell->spellButton()), spellChecker);
    QCOMPARE(tools.contains(QStringLiteral("Sp&ell Check")), spellChecker);
    QCOMPARE(tools.contains(QStringLiteral("&Highlight Misspelled Words")), spellChecker);
    // The dictionary entry needs both features. In the row "no spell checker" dictionaries are
    // switched on, and still neither the entry nor the action may exist.
    QCOMPARE(tools.contains(QStringLiteral("D&ictionary")), spellChecker && dictionaries);
    QCOMPARE(bool(spell->dictionaryAction()), spellChecker && dictionaries);
    // Without the feature there is no spell button, and the checks below would go through a null
    // pointer.
    if (!spellChecker)
        return;
    QCOMPARE(spell->spellButton()->whatsThis(),
        QStringLiteral("Spell checker, click to check spelling of the currently selected item."));
    QVERIFY(qobject_cast<QToolBar *>(spell->spellButton()->parentWidget()));
    // The highlight entry and the checker follow each other.
    QAction *highlight = spell->spellButton()->continuousAction();
    // Starts from the off state, so that switching the checker on below is a real change that has
    // to reach the entry.
    highlight->setChecked(false);
    QSignalSpy toggled(SpellChecker::instance(), &SpellChecker::syntaxHighlighterEnabledToggled);
    SpellChecker::instance()->setEnableSyntaxHighlighter(true);
    QVERIFY(highlight->isChecked());
    highlight->setChecked(false);
    // Looks at the newest signal only, because switching the checker on may have sent one before
    // it.
    QCOMPARE(toggled.last().at(0).toBool(), false);
    // Leaves the shared checker switched on for the tests that follow.
    SpellChecker::instance()->setEnableSyntaxHighlighter(true);
}

void TestSpellManager::dictionaryPathRule()
{
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    // The path has no suffix. Folder and files carry the same name, so "en_GB" leads to
    // en_GB/en_GB, from which the .dic and .aff files are found.
    const QString base = m_dictionaries.path() + QStringLiteral("/en_GB/en_GB");
    // An empty setting looks for en_GB.
    QCOMPARE(spell->dictionaryPath(), base);
    spelling()->setDictionary(QStringLiteral("xx_YY"));
    // A name without a folder gives an empty path. Only an empty setting falls back to en_GB.
    QCOMPARE(spell->dictionaryPath(), QString());
    spelling()->setDictionary(QStringLiteral("en_GB"));
    QCOMPARE(spell->dictionaryPath(), base);
    QCOMPARE(spell->spellChecker()->dictionary(), base);
    QVERIFY(spell->spellCheckerReady());
}

void TestSpellManager::loadingReportsEachStep()
{
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    const QString subjects = m_dir.filePath(QStringLiteral("subjects"));
    // The file gives two words: "mitochondrion" is the field before the tab, the single letter "x"
    // is dropped, and "3d model" leaves "model". The csv file below adds "benzene" and
    // "isooctane", whose hyphen is removed, which makes the 4 in the message.
    QVERIFY(writeFile(subjects + QStringLiteral("/bio.txt"), "mitochondrion\tpart of a cell\nx\n3d model\n"));
    QVERIFY(writeFile(subjects + QStringLiteral("/chem.csv"), "benzene,a ring\n\"iso-octane\",fuel\n"));
    // "apple", "pie", "chart" and "apple" again make 4 personal words: the phrase is split, "x" is
    // dropped, and duplicates stay in until the list is saved.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("MyDictionary.txt")), "apple\npie chart\nx\napple\n"));
    // The personal file was written after the window had opened. Its words arrive because a change
    // of the subject list reads the personal list again as well.
    const QStringList messages = messagesOf(spell, [] {
        spelling()->setSubjectDictionariesList({ QStringLiteral("bio.txt"), QStringLiteral("chem.csv") });
    });
    QCOMPARE(messages,
        QStringList({ "Reading personal wordlist and subject dictionaries...",
            "Reading " + subjects + "/bio.txt", "Reading " + subjects + "/chem.csv",
            "Added 4 dictionary words to spellchecker...", "Added 4 personal words to spellchecker..." }));
    QCOMPARE(SpellChecker::instance()->subjectWords(),
        QStringList({ "mitochondrion", "model", "benzene", "isooctane" }));
    QCOMPARE(SpellChecker::instance()->personalWords(), QStringList({ "apple", "pie", "chart", "apple" }));
    QVERIFY(SpellChecker::instance()->isCorrect(QStringLiteral("mitochondrion")));
    spelling()->setSubjectDictionariesList({});
}

void TestSpellManager::missingAffixFileIsReported()
{
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    const QString folder = m_dictionaries.path() + QStringLiteral("/broken");
    QDir().mkpath(folder);
    // Only the .dic file is put in the folder. Without the .aff file beside it the checker cannot
    // start.
    QFile::copy(QStringLiteral("/usr/share/hunspell/en_GB.dic"), folder + QStringLiteral("/broken.dic"));
    const QStringList messages
        = messagesOf(spell, [] { spelling()->setDictionary(QStringLiteral("broken")); });
    // The failure is the last message; those about reading the word lists may come before it.
    QCOMPARE(messages.last(),
        QStringLiteral("Failed to start spellchecker, could not find dictionary and/or affix file."));
    QVERIFY(!spell->spellCheckerReady());
    spelling()->setDictionary(QStringLiteral("en_GB"));
    // A failed load does not stick: choosing a complete dictionary makes the checker ready again.
    QVERIFY(spell->spellCheckerReady());
}

void TestSpellManager::wordFilesBySuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("words");

    // The word is the first field that is not empty, so "\ttwo\tx" gives "two" although the line
    // begins with a tab.
    QTest::newRow("txt: first tab field")
        << "a.txt" << QByteArray("one\tfirst\n\ttwo\tx\nthree\n") << QStringList { "one", "two", "three" };
    // The suffix is matched without regard to case. The "/S" stays on the word at this stage,
    // since readWordFile() only picks fields and does not tidy them.
    QTest::newRow("dic like txt") << "a.DIC" << QByteArray("alpha/S\nbeta\n")
                                  << QStringList { "alpha/S", "beta" };
    // Quotes protect the comma, so the first field of the first line is "x, y" and not "x".
    QTest::newRow("csv: first field")
        << "a.csv" << QByteArray("\"x, y\",z\nw,v\n") << QStringList { "x, y", "w" };
    QTest::newRow("other suffix") << "a.doc" << QByteArray("one\n") << QStringList {};
    // The length has to be given: the bytes begin with a zero, and without the 5 the array would
    // end there and be empty.
    QTest::newRow("binary") << "b.txt" << QByteArray("\x00\x01\xff\xfe\x00", 5) << QStringList {};
    QTest::newRow("missing") << "" << QByteArray() << QStringList {};
}

void TestSpellManager::wordFilesBySuffix()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, words);
    // An empty name stands for a file that does not exist. No row writes none.txt, so reading it
    // has to give an empty list.
    const QString path = m_dir.filePath(name.isEmpty() ? QStringLiteral("none.txt") : name);
    if (!name.isEmpty())
        QVERIFY(writeFile(path, content));
    const QStringList read = Velto::SpellMan::readWordFile(path);
    // What the raw lines of a binary file look like is left open. What counts is that no word is
    // left once they have been prepared for the checker.
    if (QByteArray(QTest::currentDataTag()) == "binary")
        QVERIFY(Velto::SpellMan::prepareSubjectWords(read).isEmpty());
    else
        QCOMPARE(read, words);
}

void TestSpellManager::oversizedListIsSkipped()
{
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    const QString path = m_dir.filePath(QStringLiteral("subjects/huge.txt"));
    {
        // The inner block closes the file before the manager reads it. resize() sets the length,
        // one byte over the limit, without writing the data out.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(SpellManager::LargestWordFile + 1));
    }
    const QStringList messages
        = messagesOf(spell, [] { spelling()->setSubjectDictionariesList({ QStringLiteral("huge.txt") }); });
    const int reading = messages.indexOf("Reading " + path);
    // The position must be above 0, because the general "Reading personal wordlist" message comes
    // first; -1 would mean that the file was never reached.
    QVERIFY(reading > 0);
    QCOMPARE(messages.at(reading + 1), "Skipped " + path + ": larger than 64 MiB");
    // The limit also holds for a direct call of readWordFile(), not just for loading through the
    // settings.
    QVERIFY(Velto::SpellMan::readWordFile(path).isEmpty());
    // A personal list that large is kept as it is rather than replaced by the added words alone.
    spelling()->setPersonalDictionaryFileName(path);
    spell->spellChecker()->addWord(QStringLiteral("flimbaz"));
    QCOMPARE(messagesOf(spell, [spell] { spell->saveAddedWords(); }),
        QStringList({ "Failed to save personal word list in file " + path }));
    // The same size as before shows that the failed save left the file in place.
    QCOMPARE(QFileInfo(path).size(), SpellManager::LargestWordFile + 1);
    QFile::remove(path);
    spelling()->setSubjectDictionariesList({});
}

void TestSpellManager::personalListRoundTrip()
{
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    const QString path = m_dir.filePath(QStringLiteral("MyDictionary.txt"));
    // Marks inside a word are kept, as in "don't" and "Jean-Luc", while those around it are
    // removed, so "'quoted'" becomes "quoted".
    QVERIFY(writeFile(path, "apple\npie chart\nx\napple\ndon't\nJean-Luc\n'quoted'\n"));
    // The file was changed without the manager knowing. Switching the dictionary away and back
    // makes it read the list again.
    spelling()->setDictionary(QStringLiteral("en_US"));
    spelling()->setDictionary(QStringLiteral("en_GB"));
    SpellChecker *checker = spell->spellChecker();
    QVERIFY(checker->personalWords().contains(QStringLiteral("don't")));
    QVERIFY(checker->personalWords().contains(QStringLiteral("Jean-Luc")));
    checker->addWord(QStringLiteral("flimbaz"));
    checker->addWord(QStringLiteral("Ölfass"));
    spell->saveAddedWords();
    // Saving sorts by character code and drops duplicates: capital "J" comes before the small
    // letters, "Ö" after them, and "apple" appears once. The last, empty entry comes from the
    // newline at the end of the file.
    QCOMPARE(lines(path),
        QStringList({ "Jean-Luc", "apple", "chart", "don't", "flimbaz", "pie", "quoted", "Ölfass", "" }));
    // A restart reads the same words back.
    delete window;
    window = openWindow();
    spell = manager(window);
    spelling()->setDictionary(QStringLiteral("en_US"));
    spelling()->setDictionary(QStringLiteral("en_GB"));
    QVERIFY(spell->spellChecker()->isCorrect(QStringLiteral("flimbaz")));
    QVERIFY(spell->spellChecker()->personalWords().contains(QStringLiteral("Ölfass")));
}

void TestSpellManager::failedSaveKeepsTheOldFile()
{
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    // A folder where the file should be cannot be replaced by a file.
    const QString path = m_dir.filePath(QStringLiteral("taken"));
    // The inner folder keeps the target from being empty. That it is still there at the end shows
    // that nothing cleared the target away to make room for the new file.
    QDir().mkpath(path + QStringLiteral("/inside"));
    spelling()->setPersonalDictionaryFileName(path);
    spell->spellChecker()->addWord(QStringLiteral("flimbaz"));
    const QStringList messages = messagesOf(spell, [spell] { spell->saveAddedWords(); });
    QCOMPARE(messages, QStringList({ "Failed to save personal word list in file " + path }));
    QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
}

void TestSpellManager::settingChangeKeepsAddedWords()
{
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    // At first the word is only in memory. The change of setting writes it to the personal file,
    // so it is still known after the lists have been read again.
    spell->spellChecker()->addWord(QStringLiteral("grumblor"));
    spelling()->setSpellSuggestionMode(QStringLiteral("fast"));
    QVERIFY(SpellChecker::instance()->personalWords().contains(QStringLiteral("grumblor")));
    QVERIFY(lines(m_dir.filePath(QStringLiteral("MyDictionary.txt"))).contains(QStringLiteral("grumblor")));
}

void TestSpellManager::mutatedWordFilesNeverCrash()
{
    const QByteArray txt("word\texplanation\n\xef\xbb\xbfsecond\nthird,line\n");
    // The quote that is never closed leaves the reader inside a quoted field at the end of the
    // line.
    const QByteArray csv("\"a\",b\n\"unterminated,c\nd,e\n");
    QFile native(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd"));
    QVERIFY(native.open(QIODevice::ReadOnly));
    const QList<QPair<QString, QByteArray>> fixtures
        = { { "m.txt", txt }, { "m.csv", csv }, { "m.vtd", native.readAll() } };
    // The fixed seed gives the same bytes in each run, so a crash can be repeated.
    QRandomGenerator random(1234);
    for (const auto &[name, bytes] : fixtures) {
        for (int round = 0; round < 60; ++round) {
            QByteArray mutated = bytes;
            // Overwrites up to 8 bytes; the same position may be hit twice. The check for an empty
            // array matters because there would be no valid position to pick.
            for (int i = 0; i < 8 && !mutated.isEmpty(); ++i)
                mutated[int(random.bounded(mutated.size()))] = char(random.bounded(256));
            // Every fifth round, 12 of the 60, also cuts the data short. The + 1 lets the new
            // length be anything from 0 to the full size, so empty files are tried too.
            if (round % 5 == 0)
                mutated.truncate(int(random.bounded(mutated.size() + 1)));
            const QString path = m_dir.filePath(name);
            QVERIFY(writeFile(path, mutated));
            // The results are ignored: the test passes when both ways of preparing the words get
            // through the damaged input.
            Velto::SpellMan::prepareSubjectWords(Velto::SpellMan::readWordFile(path));
            Velto::SpellMan::preparePersonalWords(Velto::SpellMan::readWordFile(path));
        }
    }
}

void TestSpellManager::contextMenuOffersSpell()
{
    DocWindow *window = openWindow();
    QVERIFY(manager(window));
    // Lives on the stack and is gone when the test function ends, before cleanup() deletes the
    // window whose container it uses.
    TextView view(window->container());
    QMenu menu;
    view.addSpellMenuEntries(&menu, false);
    QVERIFY(menu.actions().isEmpty());
    view.edit->setPlainText(QStringLiteral("some text"));
    // Now there is text, yet true as second argument still keeps the entry out. The same menu is
    // used throughout, so the single entry at the end also shows that the earlier calls added
    // nothing.
    view.addSpellMenuEntries(&menu, true);
    QVERIFY(menu.actions().isEmpty());
    view.addSpellMenuEntries(&menu, false);
    QCOMPARE(texts(menu.actions()), QStringList({ "S&pell" }));
}

void TestSpellManager::spellCheckOfTheFocusedView()
{
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    auto *view = new TextView(window->container());
    view->edit->setPlainText(QStringLiteral("a wibblex here"));
    // The window takes ownership of the view here and deletes it along with itself.
    window->setCentralWidget(view);
    window->show();
    QApplication::setActiveWindow(window);
    view->edit->setFocus();
    // Focus may arrive only after events have been processed, so the comparison is repeated until
    // it holds or times out.
    QTRY_COMPARE(spell->spellView(), static_cast<QObject *>(view));
    DialogScript script;
    QStringList asked;
    // Has to be set up before the trigger, which does not return while the dialog is open.
    // Clicking the add button accepts the word, and as the other words are known the check then
    // ends by itself.
    script.handleDialog([&asked](QDialog *dialog) {
        asked << dialog->findChild<QLineEdit *>(QStringLiteral("misspelledWordLineEdit"))->text();
        dialog->findChild<QPushButton *>(QStringLiteral("addPushButton"))->click();
    });
    spell->spellButton()->spellCheckAction()->trigger();
    QCOMPARE(asked, QStringList({ "wibblex" }));
    // The check's end wrote the added word.
    QVERIFY(lines(m_dir.filePath(QStringLiteral("MyDictionary.txt"))).contains(QStringLiteral("wibblex")));
}

// A view's own spell button checks that view, focused or not, and its continuous switch is the
// shared checker's.
void TestSpellManager::attachedButtonChecksItsOwnView()
{
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell && spell->spellButton());
    auto *view = new TextView(window->container());
    view->edit->setPlainText(QStringLiteral("a wibblex here"));
    auto *button = new Velto::VeltoWidgets::SpellCheckerToolButtonMenu(view, false);
    spell->attachSpellButton(view, button);
    // The window is never shown and no view has the focus, so the check below can reach the text
    // only through the attached button.
    QVERIFY(!spell->spellView());
    DialogScript script;
    QStringList asked;
    script.handleDialog([&asked](QDialog *dialog) {
        asked << dialog->findChild<QLineEdit *>(QStringLiteral("misspelledWordLineEdit"))->text();
        dialog->findChild<QPushButton *>(QStringLiteral("addPushButton"))->click();
    });
    button->spellCheckAction()->trigger();
    QCOMPARE(asked, QStringList({ "wibblex" }));

    const bool continuous = button->continuousAction()->isChecked();
    // Switching on the view's button must show on the window's button too, as both follow the one
    // checker.
    button->continuousAction()->trigger();
    QCOMPARE(spell->spellButton()->continuousAction()->isChecked(), !continuous);
    // The view was never placed in the window, so the test has to delete it. The shared switch
    // must go on working without it, and the second trigger brings it back to where it began.
    delete view;
    spell->spellButton()->continuousAction()->trigger();
    QCOMPARE(spell->spellButton()->continuousAction()->isChecked(), continuous);
}

void TestSpellManager::optionsDialogSavesFirstAndPassesTheLanguageOn()
{
    using Velto::SettingsUI::SettingsDialog;
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    // With a function that does nothing, a dialog that asks to quit cannot end the test run.
    SettingsDialog::setQuitFunction([] {});
    const QString language = AppEnv::instance()->languageCode();
    spell->spellChecker()->addWord(QStringLiteral("zorblat"));
    QStringList onDisk;
    DialogScript script;
    script.handleDialog([&onDisk](QDialog *dialog) {
        onDisk = lines(spelling()->personalDictionaryFileName());
        // The user-interface language changes while the dialog is open.
        AppEnv::instance()->setLanguageCode(QStringLiteral("de"));
        qobject_cast<SettingsDialog *>(dialog)->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    // Returns only after the handler has closed the dialog, so the language can be put back right
    // after it.
    window->container()->settingsUIManager->launchOptions();
    AppEnv::instance()->setLanguageCode(language);
    SettingsDialog::setQuitFunction(std::function<void()>());
    QCOMPARE(script.dialogs().size(), 1);
    // The added word was on disk before the dialog opened.
    QVERIFY(onDisk.contains(QStringLiteral("zorblat")));
    // The new interface language "de" is passed on to the spelling settings as the name "deutsch",
    // not as the code.
    QCOMPARE(spelling()->spellLanguage(), QStringLiteral("deutsch"));
}

void TestSpellManager::dictionaryLookUpOfTheFocusedView()
{
    const QString subjects = m_dir.filePath(QStringLiteral("subjects"));
    QVERIFY(writeFile(subjects + QStringLiteral("/Biology.txt"),
        "Cell\tThe unit of life, inside a membrane.\nMembrane\tA layer around a cell.\n"));
    spelling()->setSubjectDictionariesList({ QStringLiteral("Biology.txt") });
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    QAction *action = spell->dictionaryAction();
    // As long as no dictionary view has the focus there is nothing to look up, and the action
    // stays disabled.
    QVERIFY(action && !action->isEnabled());
    auto *view = new WordView(window->container());
    view->edit->setText(QStringLiteral("the cel wall"));
    // Starts at position 4 and takes 3 characters, which selects "cel" in "the cel wall".
    view->edit->setSelection(4, 3);
    window->setCentralWidget(view);
    window->show();
    QApplication::setActiveWindow(window);
    view->edit->setFocus();
    QTRY_COMPARE(spell->dictionaryView(), static_cast<QObject *>(view));
    QVERIFY(action->isEnabled());

    DialogScript script;
    QStringList shown;
    script.handleDialog([&shown](QDialog *dialog) {
        shown << dialog->windowTitle()
              << dialog->findChild<QLineEdit *>(QStringLiteral("currentWordLE"))->text();
        auto *browser = dialog->findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
        // Sends the signal that a click on the link would send. It makes "Cell" the current word,
        // which the insert button then puts in place of the selected "cel".
        emit browser->anchorClicked(QUrl(QStringLiteral("Cell")));
        shown << browser->toPlainText();
        dialog->findChild<QPushButton *>(QStringLiteral("insertPB"))->click();
    });
    const QStringList messages = messagesOf(spell, [action] { action->trigger(); });
    // The files are read at the first look-up, not when the setting is made, so the loading
    // messages appear here.
    QCOMPARE(messages,
        QStringList({ "Loading subject specific dictionaries...", "Dictionary loaded with 2 words",
            "timeout 2000" }));
    QCOMPARE(shown, QStringList({ "Dictionary (2 words)", "cel", "The unit of life, inside a membrane." }));
    QCOMPARE(view->edit->text(), QStringLiteral("the Cell wall"));
    // The model stays loaded for the next look-up.
    QCOMPARE(spell->dictionaryModel()->wordCount(), 2);

    spelling()->setSubjectDictionariesList({});
}

void TestSpellManager::dictionaryWithoutWordsOffersTheSubjectTab()
{
    DocWindow *window = openWindow();
    SpellManager *spell = manager(window);
    QVERIFY(spell);
    Velto::SettingsUI::SettingsDialog::setQuitFunction([] {});
    {
        // The inner block ends this script, and with it the answer No, before the second one is
        // set up with Yes.
        DialogScript script;
        script.answer(QMessageBox::No);
        QCOMPARE(messagesOf(spell, [spell] { spell->openDictionary(); }),
            QStringList({ "No dictionaries loaded." }));
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).title, QStringLiteral("Choose Subject Specific Dictionaries?"));
        QCOMPARE(script.messageBoxes().at(0).defaultButton, QMessageBox::No);
        QVERIFY(script.dialogs().isEmpty());
    }
    DialogScript script;
    script.answer(QMessageBox::Yes);
    QWidget *tab = nullptr;
    script.handleDialog([&tab](QDialog *dialog) {
        auto *settings = qobject_cast<Velto::SettingsUI::SettingsDialog *>(dialog);
        auto *page = settings
            ? dynamic_cast<Velto::SpellOptionsUI::SpellOptionsDialog *>(settings->currentPage())
            : nullptr;
        tab = page ? page->tabWidget->currentWidget() : nullptr;
        // The pointer stays set only when the dialog shows the spelling page with its dictionaries
        // tab in front. A wrong dialog, page or tab leaves it null. It is tested but never
        // followed later, as the dialog may be gone by then.
        if (tab != (page ? page->dictionariesTab : nullptr))
            tab = nullptr;
    });
    spell->openDictionary();
    QCOMPARE(script.dialogs().size(), 1);
    QVERIFY(tab);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestSpellManager>(argc, argv, &sandboxTmp);
}

#include "tst_spellmanager.moc"
