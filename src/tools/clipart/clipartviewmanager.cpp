/*
 * Puts the clip-art browser into the main window as a dock, with an action that shows and hides
 * it, and runs the search for pictures by name. Setup goes in two phases: the first builds action,
 * dock and browser, the second hangs the action into toolbar and menu. The pointers kept in
 * m_widgets are what the later slots work on, so these test them before use. Settings flow from
 * the options signaller straight into the browser, while the dock's visibility flows back into the
 * options. A search runs inside its slot and processes events, so the browser can vanish halfway
 * and is held by a guarded pointer there.
 */
#include "tools/clipart/clipartviewmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "tools/clipart/clipartviewoptionssettingscontainer.h"
#include "tools/clipart/clipartviewwidget.h"
#include "tools/scribble/scribblemanager.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/filesystemworker.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QProgressDialog>
#include <QToolBar>
#include <QToolButton>

namespace Velto::ClipartViewMan {

namespace {

constexpr int clipartViewerFeature = 64;
constexpr int initiallyHiddenFeature = 66;
constexpr int symbolLibraryFeature = 67;
constexpr int clipartOptionsPage = 13;
constexpr int toolsMenu = 3;
constexpr int scribbleManagerId = 18;

// Null when there is no application environment, so callers test the result before reading an
// option.
ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *clipartOptions()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->settingsContainer<ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer>(
               ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer::containerId)
               : nullptr;
}

// Where browsing and finding start: the last folder visited, else the clip-art folder.
QString startFolder(ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *options)
{
    // Without options the result is an empty path, which the find handler answers by searching the
    // folder on show.
    if (!options)
        return QString();
    const QString last = options->lastVisitedClipartFolder();
    return last.isEmpty() ? options->clipartViewDefaultFolder() : last;
}

} // namespace

ClipartViewManager::ClipartViewManager(int id, VeltoBase::Container *container)
    : VeltoBase::Manager(id, container)
    , m_widgets(new ClipartViewManagerUIWidgets)
{ }

ClipartViewManager::~ClipartViewManager()
{
    // Action and browser have Qt owners of their own: the action is a child of this manager, the
    // browser is the dock's widget.
    delete m_widgets;
}

QString ClipartViewManager::name() const
{
    return tr("ClipartViewManager");
}

void ClipartViewManager::announce()
{
    VeltoBase::Manager::announce();
}

void ClipartViewManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

QAction *ClipartViewManager::clipartViewerAction() const
{
    return m_widgets->clipartViewerAction;
}

QDockWidget *ClipartViewManager::dock() const
{
    return m_widgets->dock;
}

ClipartView::ClipartViewWidget *ClipartViewManager::browser() const
{
    return m_widgets->browser;
}

void ClipartViewManager::connectManagers()
{
    if (!container())
        return;
    // The unique connection lets this run more than once without one saved file causing several
    // refreshes.
    if (auto *scribble
        = qobject_cast<Scribble::ScribbleManager *>(container()->managerObject(scribbleManagerId)))
        connect(scribble, &Scribble::ScribbleManager::fileSaved, this, &ClipartViewManager::handleFileSaved,
            Qt::UniqueConnection);
}

// Phase 0 must come before phase 1, which finds no action to place otherwise. With the feature
// switched off neither phase does anything.
void ClipartViewManager::setupActions(int phase, QMainWindow *window)
{
    if (!window || !FeatureMan::FeatureManager::isFeatureEnabled(clipartViewerFeature))
        return;
    if (phase == 0) {
        createViewer(window);
    } else if (phase == 1 && m_widgets->clipartViewerAction) {
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTools, window))
            bar->addAction(m_widgets->clipartViewerAction);
        if (QMenu *menu = VeltoBase::windowMenu(container(), toolsMenu, window))
            menu->addAction(m_widgets->clipartViewerAction);
    }
}

void ClipartViewManager::createViewer(QMainWindow *window)
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    OptionsUI::OptionsSignaller *general = env ? env->signaller() : nullptr;
    const bool symbols = FeatureMan::FeatureManager::isFeatureEnabled(symbolLibraryFeature);
    const bool enabled = env && env->enableClipartViewer();

    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    auto *action = new QAction(icons ? icons->icon(QStringLiteral("pictureviewer")) : QIcon(),
        symbols ? tr("S&ymbols") : tr("C&lipart"), this);
    action->setObjectName(QStringLiteral("clipartviewer"));
    m_widgets->clipartViewerAction = action;
    // Listens to triggered, not toggled: setChecked from code sends toggled but not triggered, so
    // following the dock's visibility below cannot switch the dock again.
    connect(action, &QAction::triggered, this, &ClipartViewManager::showHideClipartViewer);
    action->setCheckable(true);
    if (general)
        connect(
            general, &OptionsUI::OptionsSignaller::enableClipartViewerChanged, action, &QAction::setVisible);
    action->setVisible(enabled);
    action->setWhatsThis(tr("Click to show or hide the clipart viewer."));

    DockWidgetMan::DockWidgetManager *docks = container() ? container()->dockWidgetManager : nullptr;
    QDockWidget *dock = docks ? docks->dockWidget(Global::Enums::DockClipartViewer, window) : nullptr;
    // The action already exists at this point and stays without a dock; showHideClipartViewer then
    // returns early.
    if (!dock)
        return;
    m_widgets->dock = dock;
    dock->setWindowTitle(symbols ? tr("Symbols") : tr("Clipart"));

    auto *browser = new ClipartView::ClipartViewWidget(dock, window->dockWidgetArea(dock));
    m_widgets->browser = browser;
    // Off while the settings are handed over one by one, so that they can be gathered before the
    // single refresh further down.
    browser->setAutoRefresh(false);
    dock->setWidget(browser);

    connect(browser, &ClipartView::ClipartViewWidget::titleChanged, dock, &QDockWidget::setWindowTitle);
    connect(browser, &ClipartView::ClipartViewWidget::visibilityChanged, this,
        &ClipartViewManager::clipartViewerVisibilityChanged);
    // The constructor was given the dock area of this moment; later moves reach the browser
    // through this signal.
    connect(dock, &QDockWidget::dockLocationChanged, browser, &ClipartView::ClipartViewWidget::init);
    // A hidden browser need not rebuild its items on each settings change. QDockWidget also sends
    // this signal when its tab is selected or covered by another, so a covered browser rests too.
    connect(dock, &QDockWidget::visibilityChanged, browser, &ClipartView::ClipartViewWidget::setAutoRefresh);
    connect(dock, &QDockWidget::visibilityChanged, action, &QAction::setChecked);
    connect(
        browser, &ClipartView::ClipartViewWidget::settingsClicked, this, &ClipartViewManager::handleSettings);
    connect(
        browser, &ClipartView::ClipartViewWidget::findToggled, this, &ClipartViewManager::handleFindToggled);
    connect(browser, &ClipartView::ClipartViewWidget::openScribble, this,
        &ClipartViewManager::handleOpenScribble);
    if (general)
        connect(general, &OptionsUI::OptionsSignaller::enableClipartViewerChanged, dock,
            &QDockWidget::setEnabled);
    // The signal connected above reports changes alone, so the present state is set by hand.
    dock->setEnabled(enabled);

    ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *options = clipartOptions();
    if (ClipartViewOptionsUI::ClipartViewOptionsSignaller *signaller
        = options ? options->signaller() : nullptr) {
        using S = ClipartViewOptionsUI::ClipartViewOptionsSignaller;
        using W = ClipartView::ClipartViewWidget;
        // setDirPath is overloaded; the signal carries just the path, so the form with one
        // argument has to be named.
        connect(signaller, &S::clipartViewDefaultFolderChanged, browser,
            qOverload<const QString &>(&W::setDirPath));
        connect(signaller, &S::clipartViewFileIconSizeChanged, browser, &W::setFileIconSize);
        connect(signaller, &S::clipartViewMaxNoImagesChanged, browser, &W::setMaxNoImages);
        connect(signaller, &S::clipartViewMaxTextLengthChanged, browser, &W::setMaxTextLength);
        connect(signaller, &S::clipartViewTranslateChanged, browser, &W::setTranslate);
        connect(signaller, &S::clipartViewLanguageChanged, browser, &W::setLanguage);
        connect(signaller, &S::clipartViewShowFileNamesChanged, browser, &W::setShowFileNames);
        connect(signaller, &S::clipartViewShowFileExtensionsChanged, browser, &W::setShowFileExtensions);
        connect(
            signaller, &S::clipartViewFileOperationsEnabledChanged, browser, &W::setFileOperationsEnabled);
    }
    // The connections above deliver later changes; the values in force now are copied here once.
    if (options) {
        browser->setDirPath(startFolder(options), false);
        browser->setFileIconSize(options->clipartViewFileIconSize());
        browser->setMaxNoImages(options->clipartViewMaxNoImages());
        browser->setMaxTextLength(options->clipartViewMaxTextLength());
        browser->setTranslate(options->clipartViewTranslate());
        browser->setShowFileNames(options->clipartViewShowFileNames());
        browser->setShowFileExtensions(options->clipartViewShowFileExtensions());
        browser->setFileOperationsEnabled(options->clipartViewFileOperationsEnabled());
    }
    browser->setAutoRefresh(true);
    browser->refresh();

    if (general)
        connect(general, &OptionsUI::OptionsSignaller::restrictClipartViewerChanged, browser,
            &ClipartView::ClipartViewWidget::setRestrictFolder);
    QStringList allowed;
    if (env)
        allowed << env->userDocumentsFolder();
    if (options)
        allowed << options->clipartViewDefaultFolder();
    // A folder that is not set would enter the list as an empty path. With no documents folder and
    // a default of /clips, the list ends up holding /clips alone.
    allowed.removeAll(QString());
    // The folders are handed over before the restriction is switched, so it does not start with an
    // outdated list.
    browser->setRestrictFolders(allowed);
    browser->setRestrictFolder(env && env->restrictClipartViewer());

    // The initially-hidden feature outweighs the stored option: with both on, the dock starts
    // hidden. It also starts hidden when there are no options.
    const bool show = !FeatureMan::FeatureManager::isFeatureEnabled(initiallyHiddenFeature) && options
        && options->showClipartViewer();
    dock->setVisible(show);
    // Set explicitly, since a dock already in the wanted state sends no visibility signal to
    // update the action.
    action->setChecked(show);
}

void ClipartViewManager::handleSettings()
{
    if (container() && container()->settingsUIManager)
        container()->settingsUIManager->launchSettings(clipartOptionsPage, true, -1);
}

void ClipartViewManager::showHideClipartViewer()
{
    QDockWidget *dock = m_widgets->dock;
    if (!dock)
        return;
    // Decided by the dock's real state rather than the action's check mark, which Qt has already
    // flipped by the time triggered arrives. The mark is brought back in line at the end.
    const bool show = !dock->isVisible();
    dock->setVisible(show);
    if (show)
        dock->raise();
    if (ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *options = clipartOptions())
        options->setShowClipartViewer(show);
    if (m_widgets->clipartViewerAction)
        m_widgets->clipartViewerAction->setChecked(show);
}

void ClipartViewManager::clipartViewerVisibilityChanged(bool visible)
{
    if (ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *options = clipartOptions())
        options->setShowClipartViewer(visible);
}

void ClipartViewManager::handleOpenScribble()
{
    // The cast passes null through, so a missing container, a missing manager and one of another
    // type all end in the same test.
    if (auto *scribble = qobject_cast<Scribble::ScribbleManager *>(
            container() ? container()->managerObject(scribbleManagerId) : nullptr))
        scribble->paintIdea(true);
}

void ClipartViewManager::handleFileSaved(const QString &path)
{
    ClipartView::ClipartViewWidget *browser = m_widgets->browser;
    // An empty folder path is contained in any path, so without this test each save would cause a
    // refresh.
    if (!browser || browser->dirPath().isEmpty())
        return;
    // Both paths get the same separators before they are compared. With /clips/animals on show,
    // saving /clips/animals/pets/dog.svg refreshes too, which matters because folders are shown as
    // previews of their pictures.
    if (QDir::toNativeSeparators(path).contains(
            QDir::toNativeSeparators(browser->dirPath()), Qt::CaseSensitive))
        browser->refresh();
}

void ClipartViewManager::handleFindToggled(bool on)
{
    // The input dialog and the search both process events, during which the browser may be
    // deleted. The guarded pointer turns null then and is tested again after each of them.
    QPointer<ClipartView::ClipartViewWidget> browser = m_widgets->browser;
    if (!browser)
        return;
    if (!on) {
        // Leaving find mode replaces the hits with the folder's own content. The path has not
        // changed, so the reread must be forced.
        browser->setDirPath(browser->dirPath(), true);
        return;
    }
    QWidget *parent = browser.data();
    if (container() && container()->docWindow())
        parent = container()->docWindow();
    bool ok = false;
    const QString text = UIUtil::inputText(parent, tr("Find images by name"), tr("Enter name to find:"),
        QLineEdit::Normal, browser->findText, &ok);
    if (!browser)
        return;
    // Kept as the proposal for the next search; cancelling clears it.
    browser->findText = ok ? text : QString();
    if (!ok || text.isEmpty()) {
        // Nothing is searched: the find button goes up again without asking for anything.
        if (QToolButton *button = browser->button(ClipartView::ClipartViewWidget::FindButton)) {
            // Unblocked, the button would announce that find was switched off, and the folder
            // would be reread although no hits had replaced it.
            const QSignalBlocker quiet(button);
            button->setChecked(false);
        }
        return;
    }

    // Created after the input dialog has closed, and restores the cursor on each way out of the
    // function.
    const UIUtil::MouseCursorHandle waiting(Qt::WaitCursor);
    ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *options = clipartOptions();
    // Example: with /clips as start folder and /clips/animals on show, /clips is searched; with
    // /home/pictures on show, that folder is. A start folder outside the allowed ones also gives
    // way to the folder on show.
    QString root = startFolder(options);
    // Inside the clip-art tree the whole tree is searched; elsewhere the folder shown and below.
    if (root.isEmpty() || !browser->dirPath().contains(root, Qt::CaseSensitive)
        || !browser->isFolderAllowed(root))
        root = browser->dirPath();
    // The fallback folder has to pass the restriction as well. This comes before clear(), so a
    // refused search leaves the items in place.
    if (root.isEmpty() || !browser->isFolderAllowed(root))
        return;

    browser->clear();
    browser->setBusyFinding(true);
    {
        // Appears only for a long search; its Cancel stops it as the Stop button does. Both live
        // outside the window's objects: the window may go while the search processes events.
        QPointer<QProgressDialog> progress
            = new QProgressDialog(tr("Finding images..."), tr("Cancel"), 0, 0, parent);
        // Must not block the window, or the browser's own Stop button could not be reached during
        // the search.
        progress->setWindowModality(Qt::NonModal);
        progress->setMinimumDuration(1000);
        UIUtil::FileSystemWorker worker(nullptr, progress);
        worker.translateNames = true;
        QString language = options ? options->clipartViewLanguage() : QString();
        // Falls back to the program's language, cut to two letters: de_AT becomes de.
        if (language.isEmpty() && VeltoBase::AppEnv::instance())
            language = VeltoBase::AppEnv::instance()->languageCode().left(2);
        worker.languageCode = language;
        // Qt translation files and batch files can match the text by name but are no pictures to
        // offer.
        worker.skippedSuffixes
            = QStringList({ QStringLiteral("ts"), QStringLiteral("bat"), QStringLiteral("qm") });
        int hits = 0;
        connect(&worker, &UIUtil::FileSystemWorker::fileFound, browser,
            [&hits, &worker, browser](const QString &file) {
                // The worker may still report files after it was asked to stop; these are dropped,
                // so the limit holds exactly.
                if (hits >= maximumFindHits)
                    return;
                // The hit that reaches the limit asks for the stop and is still added below.
                if (++hits == maximumFindHits)
                    worker.stop();
                browser->addFileName(file);
            });
        connect(browser, &ClipartView::ClipartViewWidget::stopFindClicked, &worker,
            &UIUtil::FileSystemWorker::stop);
        // Returns when the search is over, so the worker and the counter outlive the signals that
        // use them.
        worker.search(root, text);
        // The dialog may already be gone with its parent; the pointer is null then and the delete
        // does nothing.
        delete progress.data();
    }
    if (browser)
        browser->setBusyFinding(false);
}

} // namespace Velto::ClipartViewMan
