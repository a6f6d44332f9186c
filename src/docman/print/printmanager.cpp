/*
 * Connects a document window's print actions to the focused printable view and to the shared
 * PrintManagerSingleton. Focus changes attach or detach the view, which is kept as a QObject
 * pointer and cast back to PrintView when needed; the actions are enabled only while there is one.
 * The print and preview commands first commit the view's pending edits, so the pages show them,
 * and then hand the view to the engine.
 */
#include "docman/print/printmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docwindows/docviewframe.h"
#include "app/widgetset/action.h"
#include "docman/print/printmanagersingleton.h"
#include "foundation/features/featuremanager.h"
#include "icons/icondatabase.h"
#include "widgets/piemenu/piemenu.h"

#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>

namespace Velto::PrintMan {

namespace {

constexpr int printFileFeature = 41;
constexpr int printManagerMessageMs = 2000;

// Gives an empty icon when there is no icon database, so the menu entries still work without a
// picture.
QIcon printManagerPixmapIcon(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? QIcon(icons->pixmap(name, size)) : QIcon();
}

} // namespace

void commitPendingEdits(PrintView *view)
{
    // The cast yields null for a null view and for a view that is no DocViewFrame; neither has
    // edits to commit here.
    if (auto *frame = dynamic_cast<DocWindowMan::DocViewFrame *>(view))
        frame->finishEditing();
}

PrintManager::PrintManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
{
    if (container)
        container->printManagerIF = this;
}

PrintManager::~PrintManager()
{
    // Cleared only if the container still points to this manager, so one registered later in its
    // place stays registered.
    if (container() && container()->printManagerIF == this)
        container()->printManagerIF = nullptr;
}

void PrintManager::setupActions(int phase, QMainWindow *window)
{
    if (phase != 1 || !window)
        return;
    QMenu *menu = VeltoBase::windowMenu(container(), fileMenuId, window);
    QToolBar *toolBar = VeltoBase::windowToolBar(container(), fileToolBarKey, window);
    // An empty menu gets no separator, which would otherwise stand at its top.
    if (menu && !menu->actions().isEmpty())
        menu->addSeparator();

    auto *pageSetup
        = new VeltoWidgets::Action(tr("Pa&ge Setup..."), QKeySequence(), window, "pagesetupaction");
    pageSetup->setWhatsThis(tr("Setup the page layout for printing."));
    connect(pageSetup, &QAction::triggered, this, &PrintManager::pageSetup);

    auto *print = new VeltoWidgets::Action(VeltoWidgets::databaseIcon(QStringLiteral("print")),
        tr("&Print..."), QKeySequence(tr("Ctrl+P", "File|Print")), window, "printaction");
    print->setWhatsThis(tr("Print the current document."));
    connect(print, &QAction::triggered, this, qOverload<>(&PrintManager::print));

    auto *withAllTitles = new VeltoWidgets::Action(VeltoWidgets::databaseIcon(QStringLiteral("print")),
        tr("&Print with all Titles..."), QKeySequence(), window, "printwithalltitlesaction");
    withAllTitles->setWhatsThis(tr("Print the current document but with all titles."));
    connect(withAllTitles, &QAction::triggered, this, &PrintManager::printWithAllTitles);

    auto *preview = new VeltoWidgets::Action(VeltoWidgets::databaseIcon(QStringLiteral("printpreview")),
        tr("P&review..."), QKeySequence(), window, "printpreviewaction");
    preview->setWhatsThis(tr("Show a print preview of the current document view."));
    connect(preview, &QAction::triggered, this, &PrintManager::printPreview);

    // The members are QPointers, which turn null when an action is destroyed; updateActions and
    // the menu helpers test them for that reason. They must be set before the updateButtons call
    // at the end.
    m_pageSetup = pageSetup;
    m_print = print;
    m_printWithAllTitles = withAllTitles;
    m_printPreview = preview;
    // The menu and the tool bar can each be missing, so they are tested separately. The actions
    // are created in either case.
    if (menu) {
        menu->addAction(pageSetup);
        menu->addAction(print);
    }
    if (toolBar)
        toolBar->addAction(print);
    if (menu) {
        menu->addAction(withAllTitles);
        menu->addAction(preview);
    }
    if (toolBar)
        toolBar->addAction(preview);
    // Gives the new actions their first state: disabled unless a printable view already has the
    // focus.
    updateButtons();
}

void PrintManager::releaseWindow()
{ }

void PrintManager::connectManagers()
{ }

void PrintManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void PrintManager::windowClosing()
{
    // The dialogs belong to the shared engine and not to this window, so closing the window would
    // not remove them by itself.
    PrintManagerSingleton::instance()->hideDialogs();
}

void PrintManager::announce()
{
    VeltoBase::Manager::announce();
}

QString PrintManager::name() const
{
    return QStringLiteral("PrintManager");
}

void PrintManager::updateButtons()
{
    updateActions(currentPrintView());
}

void PrintManager::focusObjectChanged(QObject *object)
{
    if (object == m_currentPrintView.data())
        updateButtons();
}

void PrintManager::focusObjectUpdated(QObject *object)
{
    if (object == m_currentPrintView.data())
        updateActions(nullptr);
}

void PrintManager::updateActions(PrintView *view)
{
    const bool enabled = view != nullptr;
    for (QAction *action : { m_print.data(), m_pageSetup.data(), m_printPreview.data() }) {
        if (action)
            action->setEnabled(enabled);
    }
    // Visibility follows what the view can do, enabling follows whether there is a view. Without a
    // view the action keeps its last visibility and is only disabled, so the menu does not change
    // its layout whenever the focus leaves.
    if (m_printWithAllTitles) {
        if (view)
            m_printWithAllTitles->setVisible(view->canPrintWithAllTitles());
        m_printWithAllTitles->setEnabled(enabled);
    }
}

void PrintManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // Focus is tracked for other kinds of objects as well; only those that are also a PrintView
    // are taken.
    if (dynamic_cast<PrintView *>(object))
        attachPrintView(object);
}

void PrintManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (dynamic_cast<PrintView *>(object))
        detachPrintView(object);
}

// Makes the object the current view. The old view is detached first, which drops its connections
// and hides the dialogs that showed it. Attaching the current view again does nothing, so its
// signals are not connected twice.
void PrintManager::attachPrintView(QObject *object)
{
    if (object == m_currentPrintView.data())
        return;
    if (m_currentPrintView)
        detachPrintView(m_currentPrintView);
    // PrintView itself is no QObject and does not promise these signals. They are looked up by
    // name, and a view without them is simply not connected, where a blind connect would log a
    // warning.
    const QMetaObject *meta = object->metaObject();
    if (meta->indexOfSignal("selectionChanged()") >= 0)
        connect(object, SIGNAL(selectionChanged()), this, SLOT(updateButtons()));
    if (meta->indexOfSignal("stateChanged()") >= 0)
        connect(object, SIGNAL(stateChanged()), this, SLOT(updateButtons()));
    // Set before updateButtons, which reads the current view from this member.
    m_currentPrintView = object;
    PrintManagerSingleton::instance()->setPrintView(object);
    updateButtons();
}

void PrintManager::detachPrintView(QObject *object)
{
    // Drops every connection from the object to this manager, so a view that has lost the focus no
    // longer refreshes the actions.
    if (object)
        disconnect(object, nullptr, this, nullptr);
    m_currentPrintView = nullptr;
    PrintManagerSingleton::instance()->hideDialogs();
    updateButtons();
}

PrintView *PrintManager::currentPrintView() const
{
    // A cross-cast from the QObject side to the PrintView side. It gives null both without a view
    // and after the view has been destroyed.
    return dynamic_cast<PrintView *>(m_currentPrintView.data());
}

QWidget *PrintManager::documentWindow() const
{
    return container() ? container()->docWindow() : nullptr;
}

void PrintManager::trackPrintViewFocus(QObject *frame, QWidget *focusWidget)
{
    trackObjectFocus(frame, focusWidget, 0);
}

void PrintManager::addPrintPieMenuItem(PrintView *view, UIUtil::PieMenu *menu)
{
    if (!view || !menu || !m_print)
        return;
    // The pie menu shares the print action itself, so its entry follows the action's enabled
    // state. The text is left empty and the icon is made in the menu's own size.
    menu->insertAction(
        m_print, printManagerPixmapIcon(QStringLiteral("print"), menu->iconSize()), QString(), -1);
}

void PrintManager::addPrintMenuItem(PrintView *view, QMenu *menu)
{
    if (!view || !menu)
        return;
    menu->addSeparator();
    if (!m_print)
        return;
    // A separate entry that does not share the enabled state of the print action. The view passed
    // in is only tested for null: triggering the entry prints the view that has the focus at that
    // moment.
    QAction *entry = menu->addAction(printManagerPixmapIcon(QStringLiteral("print"), 16), tr("&Print"));
    connect(entry, &QAction::triggered, this, qOverload<>(&PrintManager::print));
}

int PrintManager::printView(PrintView *view, int output, const QString &fileName, bool withAllTitles)
{
    // Reports 0 pages for a null view. The feature test is made in print(bool) and does not apply
    // on this path.
    if (!view)
        return 0;
    commitPendingEdits(view);
    return PrintManagerSingleton::instance()->print(documentWindow(), view, output, fileName, withAllTitles);
}

void PrintManager::printWithAllTitles()
{
    print(true);
}

void PrintManager::print()
{
    print(false);
}

// The common end of both print commands. The feature is tested here as well as the view, so a menu
// entry or shortcut that is still enabled prints nothing while the feature is off.
void PrintManager::print(bool withAllTitles)
{
    if (!FeatureMan::FeatureManager::isFeatureEnabled(printFileFeature))
        return;
    PrintView *view = currentPrintView();
    if (!view)
        return;
    commitPendingEdits(view);
    emit message(tr("Printing..."), printManagerMessageMs);
    const int printed = PrintManagerSingleton::instance()->print(
        documentWindow(), view, PrintManagerSingleton::SharedPrinter, QString(), withAllTitles);
    // The engine returns 0 for a cancelled dialog, for a view without pages and for a failed job,
    // so all of these are reported as nothing printed.
    emit message(printed > 0 ? tr("Printing done.") : tr("Nothing printed."), printManagerMessageMs);
}

void PrintManager::printPreview()
{
    PrintView *view = currentPrintView();
    if (!view)
        return;
    commitPendingEdits(view);
    PrintManagerSingleton::instance()->openPrintPreview(documentWindow(), view);
}

void PrintManager::pageSetup()
{
    if (PrintView *view = currentPrintView())
        PrintManagerSingleton::instance()->showPageSetup(documentWindow(), view);
}

void PrintManager::updatePrintPreview()
{
    PrintManagerSingleton::instance()->updatePrintPreview();
}

void PrintManager::closePrintPreview()
{
    PrintManagerSingleton::instance()->closePrintPreview();
}

void PrintManager::showPrintPreview(QPrinter *)
{
    if (PrintView *view = currentPrintView())
        commitPendingEdits(view);
}

} // namespace Velto::PrintMan
