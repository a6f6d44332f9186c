/*
 * Runs spelling and subject dictionaries for the main window. It creates the buttons and actions,
 * follows the focused spelling and dictionary views, and starts checks on them. The checker gets
 * its dictionary and word lists on first need, through spellChecker(), and again whenever the
 * spelling settings change. Words the user adds live in the checker until saveAddedWords() merges
 * them into the personal list file, which has to happen before a reload. The subject dictionary
 * files are read for two separate uses: as plain words for the checker and as a model for looking
 * words up.
 */
#include "language/spelling/spellmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingsuimanager.h"
#include "app/views/dictionaryview.h"
#include "app/widgetset/coloractions.h"
#include "app/widgetset/toolbuttonmenus.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/csvutils.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/textutils.h"
#include "icons/icondatabase.h"
#include "io/native/xmldocimporter.h"
#include "language/dictionary/dictionarydialogimpl.h"
#include "language/dictionary/dictionarymodel.h"
#include "language/spelling/spellcheckcontroller.h"
#include "language/spelling/spellchecker.h"
#include "language/spelling/spellsettingscontainer.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/links/ideatitles.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>

#include <algorithm>

namespace Velto::SpellMan {

namespace {

constexpr int spellCheckerFeature = 58;
constexpr int dictionariesFeature = 54;
constexpr int toolsMenu = 3;

bool featureOn(int number)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(number);
}

SpellOptionsUI::SpellSettingsContainer *settings()
{
    return SpellOptionsUI::spellSettings();
}

bool tooLarge(const QString &path)
{
    // QFileInfo gives size 0 for a file that does not exist, so a missing file passes this test
    // and has to be dealt with by the caller.
    return QFileInfo(path).size() > SpellManager::LargestWordFile;
}

// Inner apostrophes and hyphens belong to a word ("don't", "Jean-Luc"); elsewhere they go.
QString keepWordCharacters(const QString &entry)
{
    QString kept;
    kept.reserve(entry.size());
    // Neighbours are looked up in the original entry, not in what was kept so far. "don't!"
    // becomes "don't", "-abc" becomes "abc", and "a--b" becomes "ab", because neither hyphen has a
    // letter or digit on both sides.
    for (int i = 0; i < entry.size(); ++i) {
        const QChar c = entry.at(i);
        if (c.isLetterOrNumber() || c.isSpace()) {
            kept += c;
            continue;
        }
        const bool joiner = c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-');
        if (joiner && i > 0 && i + 1 < entry.size() && entry.at(i - 1).isLetterOrNumber()
            && entry.at(i + 1).isLetterOrNumber())
            kept += c;
    }
    return kept;
}

} // namespace

// Chooses the reader by the file's suffix, ignoring case. A missing, unreadable or oversized file
// and an unknown suffix give an empty list without any message, so a caller that wants to tell the
// user has to test for that itself.
QStringList readWordFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || tooLarge(path))
        return {};
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("txt") || suffix == QLatin1String("dic"))
        return Util::readColumn(path, 0, SpellManager::WordFileLineLimit - 1);
    if (suffix == QLatin1String("csv"))
        return Util::readCsvColumn(path, 0);
    if (Persistence::nativeExtensions().contains(suffix, Qt::CaseInsensitive))
        return VeltoUtil::readTextIdeaTitles(path);
    return {};
}

QStringList prepareSubjectWords(const QStringList &entries)
{
    // The calls run from the inside out: characters are filtered first, so the later steps judge
    // what is left of an entry rather than its raw form.
    return Util::plainWords(Util::dropSingleCharacters(Util::keepLettersDigitsAndSpaces(entries)));
}

// Cleans the entries, splits them at white space and keeps pieces of at least two characters that
// do not start with a digit. "Jean-Luc 3rd x" yields just "Jean-Luc": "3rd" starts with a digit
// and "x" is too short. Used both when loading the personal list and when saving it, so the file
// and the checker follow the same rules.
QStringList preparePersonalWords(const QStringList &entries)
{
    QStringList words;
    for (const QString &entry : entries) {
        const QStringList pieces
            = keepWordCharacters(entry).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString &piece : pieces) {
            if (piece.size() >= 2 && !piece.at(0).isDigit() && !piece.contains(QLatin1Char('_')))
                words.append(piece);
        }
    }
    return words;
}

SpellManager::SpellManager(int id, VeltoBase::Container *container)
    : VeltoBase::Manager(id, container)
    , DocLib::DocGuard(container, tr("SpellManager"))
    , m_checker(SpellCheckerLib::SpellChecker::instance())
{
    // Publishes this manager to the rest of the program through the container; the destructor
    // takes the pointer back.
    if (container)
        container->spellManagerIF = this;
    if (m_checker) {
        // Saving on the checker's finished signal writes added words to disk during the session
        // rather than leaving them all for shutdown().
        connect(m_checker, &SpellCheckerLib::SpellChecker::finished, this, &SpellManager::saveAddedWords);
        connect(m_checker, &SpellCheckerLib::SpellChecker::message, this, &SpellManager::message);
    }
}

SpellManager::~SpellManager()
{
    // Cleared only while it still points here, so a manager that has since taken the place is not
    // unregistered.
    if (container() && container()->spellManagerIF == this)
        container()->spellManagerIF = nullptr;
}

VeltoWidgets::SpellCheckerToolButtonMenu *SpellManager::spellButton() const
{
    return m_spellButton.data();
}

QAction *SpellManager::dictionaryAction() const
{
    return m_dictionaryAction.data();
}

QString SpellManager::name() const
{
    // The constructor gives DocGuard the same translated text, and docLocked() and docUnlocked()
    // compare the owner of a lock with it. Keep the two strings alike.
    return tr("SpellManager");
}

void SpellManager::announce()
{
    VeltoBase::Manager::announce();
}

void SpellManager::connectManagers()
{
    if (!container())
        return;
    // The document manager lies in a module above this one: reached by id and signal names.
    if (QObject *documentManager = container()->managerObject(2)) {
        // Signal and slot are matched as text at run time. Renaming either slot still compiles,
        // but the connection is then no longer made.
        connect(documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
        connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
    }
}

void SpellManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
    // The unique connection keeps a repeated call from connecting twice, which would save and
    // reload the word lists twice for one change of settings.
    if (VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance())
        connect(env, SIGNAL(variableChanged(int)), this, SLOT(variableChanged(int)), Qt::UniqueConnection);
}

void SpellManager::shutdown()
{
    // Catches words added since the last finished signal, which would otherwise be lost with the
    // checker.
    saveAddedWords();
}

// Works in two phases: phase 0 creates the button and the action, phase 1 places them in menus and
// toolbars, and other phases do nothing. Phase 1 relies on the members set in phase 0. With the
// spelling feature off, the dictionary action is not created either.
void SpellManager::setupActions(int phase, QMainWindow *window)
{
    if (!window || !featureOn(spellCheckerFeature))
        return;
    if (phase == 0) {
        auto *button = new VeltoWidgets::SpellCheckerToolButtonMenu(window, true);
        button->setObjectName(QStringLiteral("spellcheckerbutton"));
        button->setWhatsThis(tr("Spell checker, click to check spelling of the currently selected item."));
        connect(button, &VeltoWidgets::SpellCheckerToolButtonMenu::spellCheckerTriggered, this,
            &SpellManager::startSpell);
        connect(button, &VeltoWidgets::SpellCheckerToolButtonMenu::spellCheckerOptionsTriggered, this,
            &SpellManager::showSpellOptions);
        if (m_checker) {
            // The link runs both ways: the button switches continuous checking in the checker, and
            // the checker reports its state back. Buttons added by attachSpellButton() are linked
            // the same way, so a change made on one of them reaches the others.
            connect(button, &VeltoWidgets::SpellCheckerToolButtonMenu::continuousSpellCheckerEnabledToggled,
                m_checker, &SpellCheckerLib::SpellChecker::setEnableSyntaxHighlighter);
            connect(m_checker, &SpellCheckerLib::SpellChecker::syntaxHighlighterEnabledToggled, button,
                &VeltoWidgets::SpellCheckerToolButtonMenu::setEnableContinousSpellChecker);
        }
        m_spellButton = button;
        if (featureOn(dictionariesFeature)) {
            IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
            auto *action = new QAction(
                icons ? icons->icon(QStringLiteral("dictionary")) : QIcon(), tr("D&ictionary"), window);
            action->setObjectName(QStringLiteral("dictionaryaction"));
            action->setWhatsThis(tr("Dictonary, click to show the dictionary."));
            connect(action, &QAction::triggered, this, &SpellManager::openDictionary);
            m_dictionaryAction = action;
        }
        // No dictionary view has normally been focused this early, so this leaves the new
        // dictionary action disabled until one is.
        updateButtons();
        return;
    }
    if (phase != 1)
        return;
    if (QMenu *menu = VeltoBase::windowMenu(container(), toolsMenu, window)) {
        // A separator is wanted only between groups, so an empty menu gets none at its top.
        if (!menu->actions().isEmpty())
            menu->addSeparator();
        if (m_spellButton) {
            menu->addAction(m_spellButton->spellCheckAction());
            menu->addAction(m_spellButton->continuousAction());
        }
    }
    if (m_spellButton) {
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTools, window))
            bar->addWidget(m_spellButton);
    }
    // The dictionary action gets a group of its own in the menu, so the menu is looked up again
    // and separated from whatever it holds by now.
    if (featureOn(dictionariesFeature) && m_dictionaryAction) {
        QMenu *menu = VeltoBase::windowMenu(container(), toolsMenu, window);
        if (menu && !menu->actions().isEmpty())
            menu->addSeparator();
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTextEdit, window))
            bar->addAction(m_dictionaryAction);
        if (menu)
            menu->addAction(m_dictionaryAction);
    }
}

void SpellManager::updateButtons()
{
    // The spell button stays usable in every state; the look-up needs a focused dictionary view.
    if (m_dictionaryAction)
        m_dictionaryAction->setEnabled(m_dictionaryView != nullptr);
}

void SpellManager::docLocked(const QString &owner)
{
    // A lock taken by this manager itself is no reason to refresh; locks of other owners are.
    if (owner != name())
        updateButtons();
}

void SpellManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

namespace {

// Views declare these signals in modules above this one: connected by name where they exist.
void followView(QObject *view, QObject *manager)
{
    // Looking the signal up first avoids the run-time warning that a connection by name prints
    // when the signal does not exist.
    if (view->metaObject()->indexOfSignal("selectionChanged()") >= 0)
        QObject::connect(
            view, SIGNAL(selectionChanged()), manager, SLOT(updateButtons()), Qt::UniqueConnection);
    if (view->metaObject()->indexOfSignal("stateChanged()") >= 0)
        QObject::connect(view, SIGNAL(stateChanged()), manager, SLOT(updateButtons()), Qt::UniqueConnection);
}

} // namespace

void SpellManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // The two tests are independent, since one object can be both a spelling view and a dictionary
    // view. It is then followed twice, and the unique connections in followView() keep that from
    // doubling the calls. A view that is already the current one is left as it is.
    if (dynamic_cast<SpellView *>(object) && object != m_spellView) {
        forgetSpellView();
        followView(object, this);
        m_spellView = object;
    }
    if (dynamic_cast<DictionaryView *>(object) && object != m_dictionaryView) {
        forgetDictionaryView();
        followView(object, this);
        m_dictionaryView = object;
        updateButtons();
    }
}

void SpellManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (dynamic_cast<SpellView *>(object))
        forgetSpellView();
    // Runs after the spelling part, so a view of both kinds has already lost its first role here
    // and is now fully disconnected.
    if (dynamic_cast<DictionaryView *>(object)) {
        forgetDictionaryView();
        updateButtons();
    }
}

// A view that is both kinds stays followed while it is the other kind's view.
void SpellManager::forgetSpellView()
{
    // This form of disconnect() removes every connection from the view to this manager, whichever
    // role it was made for. That is why it must wait while the same object still serves as the
    // dictionary view.
    if (m_spellView && m_spellView != m_dictionaryView)
        disconnect(m_spellView, nullptr, this, nullptr);
    m_spellView = nullptr;
}

void SpellManager::forgetDictionaryView()
{
    // Mirrors forgetSpellView(). For an object with both roles, the first of the two calls keeps
    // the connections and the second finds the other member already null and removes them.
    if (m_dictionaryView && m_dictionaryView != m_spellView)
        disconnect(m_dictionaryView, nullptr, this, nullptr);
    m_dictionaryView = nullptr;
}

void SpellManager::focusObjectChanged(QObject *object)
{
    if (object && object == m_spellView)
        updateButtons();
}

void SpellManager::focusObjectUpdated(QObject *object)
{
    // Updates from objects that are neither of the followed views are ignored; a null object is
    // turned away first because it would equal an unset view.
    if (object && (object == m_spellView || object == m_dictionaryView))
        updateButtons();
}

void SpellManager::addContextMenuActions(SpellView *view, QMenu *menu, bool suppress)
{
    // Adds nothing when the caller suppresses the entry or the view has nothing to check, so
    // callers need not test for either.
    if (!view || !menu || suppress || !view->canCheckSpelling())
        return;
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    // The menu owns the action it creates here, so action and connection go when the menu is
    // deleted.
    QAction *action
        = menu->addAction(icons ? icons->icon(QStringLiteral("spellcheck"), 16) : QIcon(), tr("S&pell"));
    action->setObjectName(QStringLiteral("spellcontextaction"));
    connect(action, &QAction::triggered, this, &SpellManager::startSpell);
}

bool SpellManager::spellCheckerReady()
{
    // Merely asks about the present state. Unlike spellChecker(), it does not try to load a
    // dictionary, so it can be false before the first check and true afterwards.
    return m_checker && m_checker->hasDictionary();
}

void SpellManager::startSpell()
{
    // With no spelling view in focus the pointer is null, and runSpellCheck() returns without
    // doing anything.
    runSpellCheck(m_spellView);
}

void SpellManager::attachSpellButton(QObject *view, VeltoWidgets::SpellCheckerToolButtonMenu *button)
{
    if (!view || !button)
        return;
    // The button may outlive its view. The lambda holds a guarded pointer, which turns null when
    // the view is deleted, and runSpellCheck() then returns at once.
    QPointer<QObject> guarded = view;
    connect(button, &VeltoWidgets::SpellCheckerToolButtonMenu::spellCheckerTriggered, this,
        [this, guarded] { runSpellCheck(guarded); });
    if (m_checker) {
        connect(button, &VeltoWidgets::SpellCheckerToolButtonMenu::continuousSpellCheckerEnabledToggled,
            m_checker, &SpellCheckerLib::SpellChecker::setEnableSyntaxHighlighter);
        connect(m_checker, &SpellCheckerLib::SpellChecker::syntaxHighlighterEnabledToggled, button,
            &VeltoWidgets::SpellCheckerToolButtonMenu::setEnableContinousSpellChecker);
    }
    // Starts as the window's own button shows continuous checking.
    if (m_spellButton && m_spellButton->continuousAction() && button->continuousAction())
        button->setEnableContinousSpellChecker(m_spellButton->continuousAction()->isChecked());
}

// Runs one check from start to end on the given view. The controller exists just for this call: it
// is made on the heap, run and deleted as soon as run() returns. Fetching the checker first loads
// the dictionary if none is set yet.
void SpellManager::runSpellCheck(QObject *target)
{
    QPointer<QObject> view = target;
    if (!view)
        return;
    SpellCheckerLib::SpellChecker *checker = spellChecker();
    QWidget *parent = container() ? container()->docWindow() : nullptr;
    auto *controller = new SpellCheckerLib::SpellCheckController(checker, view, parent);
    controller->run();
    delete controller;
}

SpellCheckerLib::SpellChecker *SpellManager::spellChecker()
{
    // Loads on first need. If loading fails, hasDictionary() stays false, so the next request
    // tries again, for example after the dictionary folder has been put in place.
    if (m_checker && !m_checker->hasDictionary())
        selectDictionary();
    return m_checker.data();
}

// Builds the path without a file suffix. With folder "/dicts" and name "en_US", "/dicts/en_US"
// must be a readable directory and the result is "/dicts/en_US/en_US". A missing setting, folder
// or directory gives an empty string.
QString SpellManager::dictionaryPath() const
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    SpellOptionsUI::SpellSettingsContainer *spelling = settings();
    if (!env || !spelling)
        return QString();
    const QString folder = env->dictionariesFolder();
    const QString name = spelling->dictionary();
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    const QString sub = folder + QDir::separator() + name;
    const QFileInfo info(sub);
    if (!info.isDir() || !info.isReadable())
        return QString();
    return sub + QDir::separator() + name;
}

void SpellManager::selectDictionary()
{
    if (!m_checker)
        return;
    // An empty path is passed on too. The outcome is judged afterwards by hasDictionary() in
    // loadWordLists(), so the dictionary has to be set before the lists are loaded.
    m_checker->setDictionary(dictionaryPath());
    loadWordLists();
}

void SpellManager::loadWordLists()
{
    if (!m_checker)
        return;
    // Without a dictionary the word lists are not read at all; the checker's own error text is
    // reported instead.
    if (!m_checker->hasDictionary()) {
        emit message(m_checker->lastError(), 0);
        return;
    }
    UIUtil::MouseCursorHandle waitCursor;
    emit message(tr("Reading personal wordlist and subject dictionaries..."), 0);
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    SpellOptionsUI::SpellSettingsContainer *spelling = settings();
    QStringList entries;
    if (env && spelling) {
        const QString folder = env->subjectDictionariesFolder();
        for (const QString &name : spelling->subjectDictionariesList()) {
            const QString path = folder + QDir::separator() + name;
            emit message(tr("Reading %1").arg(path), 0);
            // readWordFile() would refuse such a file as well, but silently; testing here lets the
            // user see why its words are missing. The remaining files are still read.
            if (tooLarge(path)) {
                emit message(tr("Skipped %1: larger than 64 MiB").arg(path), 0);
                continue;
            }
            entries += readWordFile(path);
        }
    }
    const QStringList subjectWords = prepareSubjectWords(entries);

    QStringList personal;
    const QString personalFile = spelling ? spelling->personalDictionaryFileName() : QString();
    // An oversized personal list is not loaded, and saveAddedWords() refuses to overwrite such a
    // file, so its content stays on disk.
    if (!personalFile.isEmpty() && !tooLarge(personalFile))
        personal = Util::readTextLinesUtf8(personalFile, WordFileLineLimit - 1);
    const QStringList personalWords = preparePersonalWords(personal);
    // Passed on even when both lists are empty, for instance when no subject dictionaries are
    // chosen and no personal file is set.
    m_checker->setWordLists(subjectWords, personalWords);
    emit message(tr("Added %1 dictionary words to spellchecker...").arg(subjectWords.size()), 0);
    emit message(tr("Added %1 personal words to spellchecker...").arg(personalWords.size()), 0);
}

// Merges the words added in the checker into the personal list file. It runs when a check
// finishes, at shutdown and before a reload. With nothing added, no settings or no file name, it
// leaves the disk alone.
void SpellManager::saveAddedWords()
{
    SpellOptionsUI::SpellSettingsContainer *spelling = settings();
    if (!m_checker || m_checker->personalWords().isEmpty() || !spelling)
        return;
    const QString path = spelling->personalDictionaryFileName();
    if (path.isEmpty())
        return;
    // A list too large to read would be replaced by the added words alone: it is kept instead.
    if (QFileInfo(path).isFile() && tooLarge(path)) {
        emit message(tr("Failed to save personal word list in file %1").arg(path), 0);
        return;
    }
    QStringList entries;
    // Reads the file afresh instead of relying on what was loaded earlier, so lines written to it
    // in the meantime are merged too. A file that does not exist yet leaves just the added words.
    if (QFileInfo(path).isFile())
        entries = Util::readTextLinesUtf8(path, PersonalListLineLimit - 1);
    entries += m_checker->personalWords();
    // Old lines and new words go through the same cleaning, so an entry the rules reject
    // disappears from the file at the next save. Sorting compares character codes, which puts
    // "Zoe" before "apple".
    QStringList words = Util::removeDuplicates(preparePersonalWords(entries));
    std::sort(words.begin(), words.end());
    QString text;
    for (const QString &word : qAsConst(words))
        text += word + QLatin1Char('\n');
    // On the first save the folder may not exist, and writing the file would then fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!Util::writeTextFile(path, text, QByteArrayLiteral("UTF-8"), false))
        emit message(tr("Failed to save personal word list in file %1").arg(path), 0);
}

void SpellManager::variableChanged(int containerId)
{
    // The signal reports changes of any settings group; the costly reload is done for the spelling
    // group alone.
    if (containerId != SpellOptionsUI::SpellSettingsContainer::containerId || !m_checker)
        return;
    // Words added since the last save would be dropped by the reload.
    saveAddedWords();
    // Set directly because spellChecker() picks a dictionary only when none is loaded, while a
    // change of settings must also replace the present one.
    m_checker->setDictionary(dictionaryPath());
    loadWordLists();
}

void SpellManager::showSpellOptions()
{
    if (container() && container()->settingsUIManager)
        container()->settingsUIManager->launchSettings(9, true, -1);
}

bool SpellManager::hasDictionaryWords() const
{
    // False both before the model exists and while it is empty, so callers need one test to decide
    // whether to load.
    return m_dictionaryModel && m_dictionaryModel->wordCount() > 0;
}

// Loads the subject dictionaries on demand. The result may hold no words, in which case the next
// call tries to load again. The model stays owned by this manager, so callers must not delete it.
DictionaryModel *SpellManager::dictionaryModel()
{
    if (!hasDictionaryWords())
        loadSubjectDictionaries();
    return m_dictionaryModel.data();
}

void SpellManager::loadSubjectDictionaries()
{
    // An existing model is emptied and filled again rather than replaced, so pointers handed out
    // by dictionaryModel() stay valid.
    if (m_dictionaryModel)
        m_dictionaryModel->clear();
    else
        m_dictionaryModel = new DictionaryModel(this);
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    SpellOptionsUI::SpellSettingsContainer *spelling = settings();
    const QStringList names = spelling ? spelling->subjectDictionariesList() : QStringList();
    // The model already exists at this point, so even this early return leaves callers an empty
    // model rather than a null one.
    if (names.isEmpty() || !env) {
        emit message(tr("No dictionaries loaded."), 0);
        return;
    }
    UIUtil::MouseCursorHandle waitCursor;
    emit message(tr("Loading subject specific dictionaries..."), 0);
    const QString folder = env->subjectDictionariesFolder();
    for (const QString &name : names)
        m_dictionaryModel->loadFile(folder + QDir::separator() + name);
    emit message(tr("Dictionary loaded with %1 words").arg(m_dictionaryModel->wordCount()), 2000);
}

void SpellManager::openDictionary()
{
    // Blocking an object's signals does not stop its slots from being called, so this test makes
    // blocking the manager hold back the dictionary as well.
    if (signalsBlocked())
        return;
    if (!hasDictionaryWords())
        loadSubjectDictionaries();
    // The second test shows whether the load just above brought in any words. If not, the user is
    // offered the settings, and this call ends there whatever the answer; the dictionary has to be
    // opened again after choosing.
    if (!hasDictionaryWords()) {
        QMainWindow *window = container() ? container()->docWindow() : nullptr;
        if (!window)
            return;
        const auto answer = UIUtil::questionMessage(window, tr("Choose Subject Specific Dictionaries?"),
            tr("No subject specific dictionaries loaded, do you want to choose the subject specific "
               "dictionaries now?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // The container and its settings manager are looked up again after the question, since the
        // message box ran an event loop in which they may have gone.
        if (answer == QMessageBox::Yes && container() && container()->settingsUIManager)
            container()->settingsUIManager->launchSettings(9, true, 1);
        return;
    }
    // The member holds a plain QObject, so the view's interface is reached by a cast; with no
    // dictionary view in focus it gives null and nothing is shown.
    if (auto *view = dynamic_cast<DictionaryView *>(m_dictionaryView.data()))
        view->showDictionary();
}

QString SpellManager::runDictionaryDialog(QWidget *parent, const QString &word)
{
    DictionaryModel *model = dictionaryModel();
    // The window may close while the dialog runs, taking the dialog with it.
    QPointer<DictionaryDialogImpl> dialog = new DictionaryDialogImpl(parent, model, word);
    const QString answer = dialog->execWord();
    // If the parent has already deleted the dialog, the guarded pointer is null and this delete
    // does nothing; the answer was copied out before.
    delete dialog;
    return answer;
}

void registerSpellManager()
{
    SpellOptionsUI::registerVariableDefs();
    // The hook looks the settings up each time it is called rather than capturing them now, so it
    // can be set before they exist and does nothing while they are missing.
    SettingsUI::SettingsDialog::setLanguageChangedHook([](const QString &code) {
        if (SpellOptionsUI::SpellSettingsContainer *spelling = SpellOptionsUI::spellSettings())
            spelling->setSpellLanguageFromLanguageCode(code);
    });
}

} // namespace Velto::SpellMan
