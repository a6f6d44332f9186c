/*
 * Turns the layer commands of a document window into calls on the current LayerView and keeps
 * buttons, menus and docks in step with it. setupActions makes the widgets in phase 0 and puts
 * them into tool bars in phase 1; m_widgets holds them for the other methods. Focus activation
 * stores the view in m_current, connects its signals and gives its node to the docks. Commands
 * fetch the view through currentLayerView and do nothing without one. Changes come back as signals
 * from the view, which lead to updateButtons.
 */
#include "managers/layers/layermanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/views/layerview.h"
#include "app/widgetset/combobox.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "managers/layers/layerdocks.h"
#include "managers/managerhelpers.h"
#include "widgets/toolbuttonmenu.h"

#include <QMainWindow>
#include <QMetaMethod>
#include <QToolBar>

namespace Velto::LayerMan {

using FeatureMan::FeatureManager;
using Global::Enums;

namespace {

// A null overlay asks for the plain layers icon; otherwise the named icon is composed onto it.
// Without a database the icon is empty, and the action keeps its text.
QIcon layersIcon(const char *overlay)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    if (!icons)
        return QIcon();
    if (!overlay)
        return icons->icon(QStringLiteral("mindmaplayers"));
    return icons->composedIcon(
        QStringLiteral("mindmaplayers"), QString::fromLatin1(overlay), icons->iconSize());
}

// Layers count from 0. With 3 layers, layer 1 can go on because 1 < 2, while layer 2 is the last
// and cannot. An empty view fails the count test.
bool canGoToNext(LayerView *view)
{
    return view->layerCount() > 1 && view->currentLayer() < view->layerCount() - 1;
}

// The mirror of canGoToNext: layer 0 has nothing before it, and a single layer leaves nowhere to
// go.
bool canGoToPrevious(LayerView *view)
{
    return view->layerCount() >= 2 && view->currentLayer() >= 1;
}

// A layer name shown literally in a menu: "&" would otherwise make a mnemonic.
QString menuText(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// The widget record exists from the start, so the methods dereference m_widgets freely. They test
// its entries instead, because setupActions can return before making them.
LayerManager::LayerManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("LayerManager"))
    , m_widgets(std::make_unique<LayerManagerUIWidgets>())
{ }

LayerManager::~LayerManager() = default;

QString LayerManager::name() const
{
    return tr("LayerManager");
}

void LayerManager::releaseWindow()
{ }

void LayerManager::windowClosing()
{ }

void LayerManager::announce()
{
    VeltoBase::Manager::announce();
}

void LayerManager::connectManagers()
{
    ManagerHelpers::connectDocLocks(this);
}

void LayerManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
    QMainWindow *window = container() ? container()->docWindow() : nullptr;
    if (!window)
        return;
    // The signal is looked up by name first, since the window's class need not have it and a
    // string connect would then fail with a warning. indexOfSignal needs the normalised signature,
    // without spaces, while the SIGNAL text may contain them.
    if (window->metaObject()->indexOfSignal("docPtrChanged(Velto::DocLib::Doc*,Velto::DocLib::Doc*)") >= 0)
        connect(window, SIGNAL(docPtrChanged(Velto::DocLib::Doc *, Velto::DocLib::Doc *)), this,
            SLOT(handleDocPtrChanged(Velto::DocLib::Doc *, Velto::DocLib::Doc *)));
    // The window is the layer view: it keeps its views on one layer.
    if (dynamic_cast<LayerView *>(window)) {
        trackObjectFocus(window, window, 1);
        // Activated by hand, so the window becomes the current layer view at once instead of at
        // the next focus change.
        onObjectFocusActivated(window);
    }
    // A document opened before this connection has already sent its signal, so the current one is
    // handled here. This comes after the activation because it needs m_current; a null document is
    // ignored.
    handleDocPtrChanged(nullptr, currentDocument());
}

// The cast goes from QObject sideways to LayerView, so a main window can be the view too. A null
// m_current gives null, which callers must test.
LayerView *LayerManager::currentLayerView() const
{
    return dynamic_cast<LayerView *>(m_current.data());
}

// Both features must be enabled, or neither phase does anything and the record stays empty. Phase
// 0 must come before phase 1, and a second phase 0 makes nothing because layersButton is already
// set.
void LayerManager::setupActions(int phase, QMainWindow *window)
{
    if (!window || !FeatureManager::isFeatureEnabled(editDocumentFeature)
        || !FeatureManager::isFeatureEnabled(layersFeature))
        return;
    LayerManagerUIWidgets &w = *m_widgets;
    DockWidgetMan::DockWidgetManager *docks = container() ? container()->dockWidgetManager : nullptr;
    if (phase == 0 && !w.layersButton) {
        w.layersButton = new UIUtil::ToolButtonMenu(window);
        QMenu *menu = w.layersButton->buttonMenu();
        // Makes one menu command: an action owned by the manager, connected to its slot and
        // appended to the button's menu. The order of the calls below is therefore the order of
        // the menu.
        const auto command = [&](const char *overlay, const QString &text, void (LayerManager::*slot)()) {
            auto *action = new QAction(layersIcon(overlay), text, this);
            connect(action, &QAction::triggered, this, slot);
            menu->addAction(action);
            return action;
        };
        w.addLayer = command("plus", tr("&Add Layer"), &LayerManager::addEmptyLayer);
        w.nextLayer = command("arrow_up", tr("&Next Layer"), &LayerManager::nextLayer);
        w.previousLayer = command("arrow_down", tr("&Previous Layer"), &LayerManager::previousLayer);
        w.deleteLayer = command("delete", tr("&Delete Layer"), &LayerManager::deleteCurrentLayer);
        w.showLayers = command(nullptr, tr("Show/&Edit Layers"), &LayerManager::showHideLayerSelection);
        w.showLayers->setCheckable(true);
        w.showIdeaVisibility
            = command(nullptr, tr("Show/Change Idea &Visibility"), &LayerManager::showHideIdeaNodesWidget);
        w.showIdeaVisibility->setCheckable(true);
        // The dock may be missing, when there is no dock manager or it returns none. The action
        // then still exists, but showHideLayerSelection finds no dock and does nothing.
        if (QDockWidget *dock = docks ? docks->dockWidget(Enums::DockMindMapLayers, window) : nullptr) {
            auto *widget = new LayerSelectionWidget(dock, window->dockWidgetArea(dock));
            dock->setWidget(widget);
            connect(dock, &QDockWidget::dockLocationChanged, widget, &LayerSelectionWidget::init);
            // The tick follows the dock however it is shown or closed. setChecked emits toggled
            // but not triggered, so this does not run the show/hide slot again.
            connect(dock, &QDockWidget::visibilityChanged, w.showLayers.data(), &QAction::setChecked);
            connect(widget, &LayerSelectionWidget::addLayer, this, &LayerManager::addEmptyLayer);
            // Carries the highlighted row, which need not be the current layer; that is why it
            // goes to deleteLayer and not to deleteCurrentLayer.
            connect(widget, &LayerSelectionWidget::deleteLayer, this, &LayerManager::deleteLayer);
            w.layersDock = dock;
            w.layerSelection = widget;
        }
        if (QDockWidget *dock = docks ? docks->dockWidget(Enums::DockIdeaLayerVisibility, window) : nullptr) {
            auto *widget = new LayeredIdeaNodesWidget(dock, window->dockWidgetArea(dock));
            dock->setWidget(widget);
            connect(dock, &QDockWidget::dockLocationChanged, widget, &LayeredIdeaNodesWidget::init);
            connect(dock, &QDockWidget::visibilityChanged, w.showIdeaVisibility.data(), &QAction::setChecked);
            // Tells the list when to follow the document's selection; while hidden it skips that
            // work and catches up when shown.
            connect(dock, &QDockWidget::visibilityChanged, widget,
                &LayeredIdeaNodesWidget::handleVisibilityChanged);
            w.ideaVisibilityDock = dock;
            w.ideaVisibility = widget;
        }
        // Left empty here and filled on aboutToShow, so it lists the names and the current layer
        // as they are when opened. addContextMenuEntries offers this same menu object.
        w.currentLayerMenu = new QMenu(window);
        w.currentLayerMenu->setTitle(tr("&Current Layer"));
        menu->addMenu(w.currentLayerMenu);
        connect(w.currentLayerMenu, &QMenu::aboutToShow, this, &LayerManager::handleLayersMenuAboutToShow);
        connect(w.currentLayerMenu, &QMenu::triggered, this, &LayerManager::handleLayersMenuActionTriggered);
        auto *layers = new QAction(layersIcon(nullptr), tr("Layers"), this);
        UIUtil::ToolButtonMenu *button = w.layersButton;
        // As the button's default action, this makes a click on the button itself open the menu.
        connect(layers, &QAction::triggered, button, &QToolButton::showMenu);
        button->setDefaultAction(layers);
        auto *box = new VeltoWidgets::ComboBox(tr("Current Layer"), ManagerHelpers::toolIconSize(), window);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::InsertAtCurrent);
        // updateButtons inserts the layer names in order, so the index of the chosen entry is the
        // layer number.
        connect(box, qOverload<int>(&VeltoWidgets::ToolBarChooser::activated), this,
            &LayerManager::switchToLayer);
        connect(box, &VeltoWidgets::ComboBox::currentTextEdited, this,
            &LayerManager::handleCurrentLayerNameEdited);
        w.currentLayerBox = box;
        return;
    }
    // A separate later call puts the finished widgets into the tool bars. A window without one of
    // these bars just leaves that widget unplaced.
    if (phase == 1) {
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), Enums::ToolBarView, window);
            bar && w.layersButton)
            bar->addWidget(w.layersButton);
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), Enums::ToolBarLayer, window);
            bar && w.currentLayerBox)
            bar->addWidget(w.currentLayerBox);
    }
}

void LayerManager::addEmptyLayer()
{
    LayerView *view = currentLayerView();
    if (!view || commandsBlocked() || !view->canAddLayer())
        return;
    // The count is read after the add and the new layer is taken to be the last: 2 layers become
    // 3, and the view switches to layer 2.
    view->addEmptyLayer();
    view->switchToLayer(view->layerCount() - 1);
}

// Differs from addDuplicateLayerIdeasOnly in the flag alone. Unlike addEmptyLayer, neither asks
// the view to switch afterwards.
void LayerManager::addDuplicateLayer()
{
    LayerView *view = currentLayerView();
    if (view && !commandsBlocked() && view->canAddLayer())
        view->addDuplicateLayer(false);
}

void LayerManager::addDuplicateLayerIdeasOnly()
{
    LayerView *view = currentLayerView();
    if (view && !commandsBlocked() && view->canAddLayer())
        view->addDuplicateLayer(true);
}

void LayerManager::deleteCurrentLayer()
{
    LayerView *view = currentLayerView();
    if (view && !commandsBlocked() && view->canDeleteLayer())
        view->deleteLayer(view->currentLayer());
}

// Deletes the layer named by the caller, such as the row highlighted in the dock, whichever layer
// is current.
void LayerManager::deleteLayer(int layer)
{
    LayerView *view = currentLayerView();
    if (view && !commandsBlocked() && view->canDeleteLayer())
        view->deleteLayer(layer);
}

void LayerManager::nextLayer()
{
    LayerView *view = currentLayerView();
    // Button states are only as fresh as the last updateButtons, so the limit is tested again when
    // the command runs.
    if (view && !commandsBlocked() && canGoToNext(view))
        view->switchToLayer(view->currentLayer() + 1);
}

void LayerManager::previousLayer()
{
    LayerView *view = currentLayerView();
    if (view && !commandsBlocked() && canGoToPrevious(view))
        view->switchToLayer(view->currentLayer() - 1);
}

// Takes an index from the combo box. With 3 layers, 0 to 2 pass, while -1, Qt's value for no
// entry, is dropped.
void LayerManager::switchToLayer(int layer)
{
    LayerView *view = currentLayerView();
    if (view && layer >= 0 && layer < view->layerCount())
        view->switchToLayer(layer);
}

void LayerManager::lockLayer(int)
{ }

// Only the dock is changed here; the action's tick follows through the dock's visibilityChanged
// signal.
void LayerManager::showHideLayerSelection()
{
    if (QDockWidget *dock = m_widgets->layersDock)
        dock->setVisible(!dock->isVisible());
}

void LayerManager::showHideIdeaNodesWidget()
{
    if (QDockWidget *dock = m_widgets->ideaVisibilityDock)
        dock->setVisible(!dock->isVisible());
}

void LayerManager::handleLayersMenuAboutToShow()
{
    QMenu *menu = m_widgets->currentLayerMenu;
    if (!menu)
        return;
    // Cleared before the view is tested, so without a view the menu is empty instead of showing
    // old layers.
    menu->clear();
    LayerView *view = currentLayerView();
    if (!view)
        return;
    const QStringList names = view->layerNames();
    const int current = view->currentLayer();
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).isEmpty() ? tr("unnamed layer") : names.at(i);
        // The name is filled in last, so a "%1" inside it stays as typed. Layer 0 named "R&D"
        // gives "0: R&&D", which the menu shows as "0: R&D". The number is the one the view uses,
        // counted from 0.
        QAction *entry = menu->addAction(menuText(tr("%1: %2").arg(i).arg(name)));
        entry->setData(i);
        // Only the current layer's entry is made checkable, so it alone carries a mark.
        if (i == current) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
    }
}

void LayerManager::handleLayersMenuActionTriggered(QAction *action)
{
    LayerView *view = currentLayerView();
    if (!action || !view)
        return;
    // The entry carries its layer number, so a name with ":" or "&" cannot mislead; an entry left
    // over from a menu of more layers does nothing.
    bool ok = false;
    // An action without data would convert to 0 and pass for the first layer; ok tells the two
    // apart.
    const int layer = action->data().toInt(&ok);
    if (ok && layer >= 0 && layer < view->layerCount())
        view->switchToLayer(layer);
}

void LayerManager::handleCurrentLayerNameEdited(const QString &text)
{
    LayerView *view = currentLayerView();
    if (!view)
        return;
    const int current = view->currentLayer();
    const QStringList names = view->layerNames();
    // The index is checked against the name list it is about to read. An unchanged text ends here,
    // so finishing an edit without a change does not rename the layer.
    if (current < 0 || current >= names.size() || names.at(current) == text)
        return;
    view->renameLayer(current, text);
}

// Reached by the view's layerChanged signal, whoever switched the layer, so the radio mark in the
// dock is moved here and not in the commands.
void LayerManager::onLayerViewLayerChanged(int layer)
{
    updateButtons();
    if (m_widgets->layerSelection)
        m_widgets->layerSelection->setCurrentLayer(layer);
}

// The combo box is refilled with the new name by updateButtons, whichever layer was renamed.
void LayerManager::onLayerNameChanged(int, const QString &)
{
    updateButtons();
}

// Both docks get the same node, and a null view gives them a null one. Passing an unchanged node
// costs little, as the widgets return early.
void LayerManager::giveNodeToDocks(LayerView *view)
{
    Document::LayeredNode *node = view ? view->layeredNode() : nullptr;
    if (m_widgets->layerSelection)
        m_widgets->layerSelection->setLayeredNode(node);
    if (m_widgets->ideaVisibility)
        m_widgets->ideaVisibility->setLayeredNode(node);
}

// The view can stay the same while its document is replaced, so no focus change would bring the
// docks the new node. Without a new document the docks and buttons are left as they are.
void LayerManager::handleDocPtrChanged(DocLib::Doc *, DocLib::Doc *newDoc)
{
    if (!newDoc)
        return;
    if (LayerView *view = currentLayerView())
        giveNodeToDocks(view);
    updateButtons();
}

// A lock taken under this manager's own name is ignored; other owners' locks refresh the buttons.
// docUnlocked keeps the same rule.
void LayerManager::docLocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void LayerManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void LayerManager::updateButtons()
{
    updateButtons(currentLayerView(), m_widgets.get());
}

// Everything starts as off, so a null view disables all the actions. Adding and deleting also need
// the edit feature, while moving between layers and showing the docks do not.
void LayerManager::updateButtons(LayerView *view, LayerManagerUIWidgets *record)
{
    if (!record)
        return;
    bool add = false, remove = false, next = false, previous = false, several = false, shown = false;
    if (view && FeatureManager::isFeatureEnabled(layersFeature)) {
        const bool edit = FeatureManager::isFeatureEnabled(editDocumentFeature);
        add = edit && view->canAddLayer();
        remove = edit && view->canDeleteLayer();
        next = canGoToNext(view);
        previous = canGoToPrevious(view);
        several = view->layerCount() > 1;
        shown = true;
    }
    const std::pair<QAction *, bool> states[] = { { record->addLayer, add }, { record->deleteLayer, remove },
        { record->nextLayer, next }, { record->previousLayer, previous }, { record->showLayers, shown },
        { record->showIdeaVisibility, shown } };
    for (const auto &[action, on] : states)
        if (action)
            action->setEnabled(on);
    VeltoWidgets::ComboBox *box = record->currentLayerBox;
    if (!box)
        return;
    // The layer tool bar is worth showing only with a choice of layers: hidden with one layer or
    // no view, shown from two on. This must come before the return for a null view.
    if (DockWidgetMan::DockWidgetManager *docks = container() ? container()->dockWidgetManager : nullptr)
        docks->setToolBarVisible(Enums::ToolBarLayer, several);
    if (!view)
        return;
    // Refilling the box could otherwise look like a user's choice and switch or rename a layer.
    // Both the wrapper and its inner combo box are silenced, and their former states are put back,
    // so a block set by a caller survives.
    const bool blocked = box->blockSignals(true);
    const bool boxBlocked = box->comboBox()->blockSignals(true);
    box->clear();
    box->insertStringList(view->layerNames(), -1);
    box->setCurrentItem(view->currentLayer());
    box->comboBox()->blockSignals(boxBlocked);
    box->blockSignals(blocked);
}

// Reuses the actions of the tool button, so they behave alike in both places. Commands that cannot
// run now are left out rather than shown disabled.
void LayerManager::addContextMenuEntries(LayerView *view, QMenu *menu, bool viewRefusesEdits)
{
    if (viewRefusesEdits || !view || !menu || !FeatureManager::isFeatureEnabled(layersFeature))
        return;
    LayerManagerUIWidgets &w = *m_widgets;
    if (!w.layersButton && !w.currentLayerMenu)
        return;
    auto *layers = new QMenu(menu);
    layers->setTitle(tr("&Layers", "Context menu, leads to layers menu"));
    const std::pair<QAction *, bool> entries[] = { { w.addLayer, view->canAddLayer() },
        { w.deleteLayer, view->canDeleteLayer() }, { w.nextLayer, canGoToNext(view) },
        { w.previousLayer, canGoToPrevious(view) }, { w.showLayers, true }, { w.showIdeaVisibility, true } };
    for (const auto &[action, wanted] : entries)
        if (action && wanted)
            layers->addAction(action);
    // addMenu takes no ownership, so the shared menu outlives the context menu. The new submenu is
    // a child of the context menu and goes with it.
    if (w.currentLayerMenu)
        menu->addMenu(w.currentLayerMenu);
    menu->addMenu(layers);
}

void LayerManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // Activating the current view again must stop here, or its signals would be connected twice
    // and each change handled twice.
    if (!dynamic_cast<LayerView *>(object) || object == m_current.data())
        return;
    // The former view is let go first, so its layer changes no longer move the buttons and the
    // radio mark.
    if (m_current)
        detach();
    if (object->metaObject()->indexOfSignal("layerChanged(int)") >= 0)
        connect(object, SIGNAL(layerChanged(int)), this, SLOT(onLayerViewLayerChanged(int)));
    if (object->metaObject()->indexOfSignal("layerNameChanged(int,QString)") >= 0)
        connect(object, SIGNAL(layerNameChanged(int, QString)), this, SLOT(onLayerNameChanged(int, QString)));
    // Must be set before the next two calls, which reach the view through currentLayerView.
    m_current = object;
    giveNodeToDocks(currentLayerView());
    updateButtons();
}

void LayerManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    // The window stays the layer view while it lives: its views keep showing one layer.
    if (dynamic_cast<LayerView *>(object) && object == m_current.data() && object != container()->docWindow())
        detach();
}

// Drops every connection from the current object to this manager. The docks keep their node until
// another view is activated or a new document arrives.
void LayerManager::detach()
{
    if (m_current)
        disconnect(m_current, nullptr, this, nullptr);
    m_current = nullptr;
}

void LayerManager::managedViewActivated(QObject *view)
{
    VeltoBase::Manager::managedViewActivated(view);
    if (view && view == m_current.data())
        updateButtons(currentLayerView(), m_widgets.get());
}

// The view stays current, but passing null turns its commands off and hides the layer tool bar.
// The box keeps its entries, and managedViewActivated brings the states back.
void LayerManager::managedViewDeactivated(QObject *view)
{
    VeltoBase::Manager::managedViewDeactivated(view);
    if (view && view == m_current.data())
        updateButtons(nullptr, m_widgets.get());
}

} // namespace Velto::LayerMan
