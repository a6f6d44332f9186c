/*
 * Shows linked accounts in a tree and runs their refreshes from a row or column of buttons. A
 * refresh is asynchronous to the widget: connections report start and end by id, m_running
 * collects the ids still under way, and m_refreshing switches the refresh button to a stop button
 * until that list is empty. A successful end rebuilds the account's tree from the documents its
 * connection holds. Accounts are read from the stored options list and written back when one is
 * added, removed or successfully refreshed. Button states are settled in updateSelection(), which
 * runs after selection changes, model resets and refreshes.
 */
#include "references/service/zoteroviewwidget.h"

#include "foundation/kernel/exception.h"
#include "icons/icondatabase.h"
#include "references/service/o1zotero.h"
#include "references/service/zoteroconnection.h"
#include "references/service/zoterooptionscontainer.h"
#include "references/service/zoterotreemodel.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QMimeData>
#include <QToolButton>

namespace Velto::ZoteroMan {

ZoteroTreeView::ZoteroTreeView(QWidget *parent)
    : QTreeView(parent)
{ }

// Fires for keyboard moves as well as clicks, as it follows the current index. The index may be
// invalid when no item is current; handleItemActivated() then finds no item and does nothing.
void ZoteroTreeView::currentChanged(const QModelIndex &current, const QModelIndex &)
{
    emit itemActivated(current);
}

namespace {

QIcon zoteroIcon(const char *name)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(QLatin1String(name)) : QIcon();
}

// Falls back to 22 when there is no icon database or its size is not positive, so the buttons
// never get an empty icon size.
int zoteroButtonIconSize()
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons && icons->iconSize() > 0 ? icons->iconSize() : 22;
}

} // namespace

ZoteroViewWidget::ZoteroViewWidget(QWidget *parent, Qt::DockWidgetArea area)
    : QWidget(parent)
    , m_view(new ZoteroTreeView(this))
    , m_model(new ZoteroTreeModel(this))
{
    // Must come before the selection model is used below, as setModel() gives the view a new one.
    // The view's own reset handling is also connected here, ahead of the modelReset connection
    // below, so updateSelection() finds the selection already dropped.
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setDragEnabled(true);
    m_view->setDragDropMode(QAbstractItemView::DragOnly);
    connect(m_view, &ZoteroTreeView::itemActivated, this, &ZoteroViewWidget::handleItemActivated);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ZoteroViewWidget::handleSelectionChanged);
    // A reset drops the selection without announcing it.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ZoteroViewWidget::updateSelection);
    // Creates the buttons, so they exist before updateSelection() at the end sets their states.
    init(area);
    if (ZoteroOptionsUI::ZoteroOptionsContainer *options = ZoteroOptionsUI::zoteroOptions()) {
        m_signaller = options->signaller();
        if (m_signaller)
            connect(m_signaller, &ZoteroOptionsUI::ZoteroOptionsSignaller::zoteroConnectionsListChanged, this,
                &ZoteroViewWidget::handleConnectionsChanged);
    }
    restoreConnections();
    updateSelection();
}

ZoteroViewWidget::~ZoteroViewWidget()
{
    // Stopped in the destructor's body, while the members are still alive for a slot that stop()
    // might trigger. An entry is null when its connection has been deleted.
    for (const QPointer<ZoteroConnection> &connection : qAsConst(m_connections)) {
        if (connection)
            connection->stop();
    }
}

// Null is a normal answer: places 2 to 4 lie inside the range but have no button, so callers check
// the result.
QToolButton *ZoteroViewWidget::button(int place) const
{
    return place >= 0 && place < ButtonPlaces ? m_buttons[place].data() : nullptr;
}

// Can be called again when the dock area changes. The layouts are then built anew, while the view
// and the buttons are kept with their state.
void ZoteroViewWidget::init(Qt::DockWidgetArea area)
{
    if (m_buttonLayout) {
        for (const QPointer<QToolButton> &made : m_buttons) {
            if (made)
                m_buttonLayout->removeWidget(made);
        }
        // Goes before the outer layout, which owns it as a child layout. Deleting the outer one
        // first would destroy this one too and leave the pointer dangling.
        delete m_buttonLayout;
        m_buttonLayout = nullptr;
    }
    if (m_outer) {
        m_outer->removeWidget(m_view);
        // The old layout must be gone before the new one is made, since a widget holds only one
        // top-level layout.
        delete m_outer;
        m_outer = nullptr;
    }
    // In a left or right dock the buttons form a column beside the tree; elsewhere they form a row
    // above it.
    const bool column = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    m_outer = new QBoxLayout(column ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_buttonLayout = new QBoxLayout(column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_outer->addLayout(m_buttonLayout);

    const struct
    {
        int place;
        const char *icon;
        QString whatsThis;
        QString toolTip;
        void (ZoteroViewWidget::*clicked)();
    } rows[] = {
        { RefreshButton, "refresh", tr("Click here to refresh the view."), tr("Refresh"),
            &ZoteroViewWidget::refresh },
        { CopyButton, "copy", tr("Copy selected item(s)."), tr("Copy"), &ZoteroViewWidget::editCopy },
        { AddButton, "plus", tr("Click here to add a link to a Zotero account."), tr("Add Zotero link."),
            &ZoteroViewWidget::handleAddConnectionClicked },
        { RemoveButton, "minus", tr("Click to remove existing link to Zotero account."),
            tr("Remove Zotero link."), &ZoteroViewWidget::handleRemoveConnectionClicked },
    };
    const int size = zoteroButtonIconSize();
    for (const auto &row : rows) {
        // A button is created and connected once. Doing so again on a later init() would call its
        // slot twice for one click, and the stop look of a running refresh would be lost.
        if (!m_buttons[row.place]) {
            auto *made = new QToolButton(this);
            made->setAutoRaise(true);
            made->setIcon(zoteroIcon(row.icon));
            made->setWhatsThis(row.whatsThis);
            made->setToolTip(row.toolTip);
            made->setIconSize(QSize(size, size));
            connect(made, &QToolButton::clicked, this, row.clicked);
            if (row.place == RemoveButton)
                made->setEnabled(false);
            m_buttons[row.place] = made;
        }
        m_buttonLayout->addWidget(m_buttons[row.place]);
    }
    m_buttonLayout->addStretch();
    m_outer->addWidget(m_view);
}

void ZoteroViewWidget::setRefreshLook(bool stop)
{
    QToolButton *refreshButton = button(RefreshButton);
    if (!refreshButton)
        return;
    refreshButton->setIcon(zoteroIcon(stop ? "stop" : "refresh"));
    refreshButton->setWhatsThis(
        stop ? tr("Click here to stop the refresh.") : tr("Click here to refresh the view."));
    refreshButton->setToolTip(stop ? tr("Stop") : tr("Refresh"));
    // Accounts must not be added or removed while a refresh runs.
    for (int place : { int(AddButton), int(RemoveButton) }) {
        if (QToolButton *other = button(place))
            other->setEnabled(!stop);
    }
    // The loop above has enabled the remove button whatever is selected; this restricts it again
    // to a selected account. It needs m_refreshing to be false already.
    if (!stop)
        updateSelection();
}

void ZoteroViewWidget::refresh()
{
    // During a refresh the same button means stop. The flag is left alone here; it falls in
    // handleRefreshEnded() once each running id has reported its end.
    if (m_refreshing) {
        for (const QPointer<ZoteroConnection> &connection : qAsConst(m_connections)) {
            if (connection)
                connection->stop();
        }
        return;
    }
    // Works on a copy, because slots reached during refresh() may change m_connections.
    const QList<QPointer<ZoteroConnection>> connections = m_connections;
    for (const QPointer<ZoteroConnection> &connection : connections) {
        if (connection)
            connection->refresh(this);
    }
}

void ZoteroViewWidget::handleRefreshStarted(int id)
{
    // With accounts 1 and 2 started, the list is 1, 2. The end of 1 leaves 2, so the stop look
    // stays; only the end of 2 empties the list and restores the refresh look.
    if (!m_running.contains(id))
        m_running.append(id);
    if (!m_refreshing) {
        m_refreshing = true;
        setRefreshLook(true);
    }
}

// Replaces everything below the account: first its own collections and items, then the group
// items, and last the content of each group. Group data can only be read after the group items
// exist, since their ids tell the connection what to fetch.
void ZoteroViewWidget::buildLibraries(ZoteroConnection *connection)
{
    connection->clearTree();
    m_model->buildLibrary(connection, connection->collectionsDocument(), connection->itemsDocument());
    const QList<QPointer<ZoteroTreeItem>> groups
        = m_model->buildGroups(connection, connection->groupsDocument());
    if (groups.isEmpty())
        return;
    QStringList ids;
    for (const QPointer<ZoteroTreeItem> &group : groups) {
        if (group)
            ids.append(group->id());
    }
    connection->setGroupIds(ids);
    const bool ok = connection->readGroupData();
    if (!connection)
        return;
    // Used whatever readGroupData() returned, so groups that were read appear even if another one
    // failed.
    const QMap<QString, QJsonDocument> collections = connection->groupCollections();
    const QMap<QString, QJsonDocument> items = connection->groupItems();
    for (const QPointer<ZoteroTreeItem> &group : groups) {
        // A group without collections data is left as a bare item. If only its items are missing,
        // value() gives an empty document and just the collections are built.
        if (group && collections.contains(group->id()))
            m_model->buildLibrary(group, collections.value(group->id()), items.value(group->id()));
    }
    if (!ok) {
        const QString error = connection->errorText();
        if (QToolButton *refreshButton = button(RefreshButton))
            refreshButton->setToolTip(error);
        emit message(error, 0);
    }
}

void ZoteroViewWidget::handleRefreshEnded(int id, bool ok)
{
    QPointer<ZoteroConnection> connection = connectionById(id);
    if (ok && connection) {
        // Done while the id is still in m_running, so adding and removing accounts stays blocked
        // until the tree is complete.
        buildLibraries(connection);
        // The linking may have named the account.
        saveConnections();
    }
    m_running.removeAll(id);
    if (m_refreshing && m_running.isEmpty()) {
        m_refreshing = false;
        setRefreshLook(false);
    }
    // Comes after setRefreshLook(false), which sets the plain tool tip; the other way round, the
    // error text would be overwritten.
    if (!ok && connection && !connection->errorText().isEmpty()) {
        if (QToolButton *refreshButton = button(RefreshButton))
            refreshButton->setToolTip(connection->errorText());
        emit message(connection->errorText(), 0);
    }
    updateSelection();
}

void ZoteroViewWidget::handleAddConnectionClicked()
{
    if (m_refreshing)
        return;
    if (!ZoteroServiceConfig::load().hasClientRegistration()) {
        UIUtil::warningMessage(this, tr("Zotero"), tr("No Zotero client registration is configured."),
            QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // Takes one more than the highest id in use: with 1 and 4 present the new id is 5, with none
    // it is 1. Ids must be unique, as connectionById() returns the first match.
    int id = 0;
    for (const QPointer<ZoteroConnection> &connection : qAsConst(m_connections)) {
        if (connection)
            id = std::max(id, connection->connectionId());
    }
    ZoteroConnection *connection = addConnection(id + 1, tr("unknown"));
    // Stored before the refresh, so the account is in the list however that goes, and once more
    // afterwards with the name the connection has by then.
    saveConnections();
    connection->refresh(this);
    saveConnections();
    updateSelection();
}

void ZoteroViewWidget::handleRemoveConnectionClicked()
{
    if (m_refreshing)
        return;
    ZoteroTreeItem *item = m_model->itemFromIndex(m_view->currentIndex());
    auto *connection = qobject_cast<ZoteroConnection *>(item);
    if (!connection || item->type() != ZoteroTreeItem::ConnectionKind)
        return;
    // The removal's own tree signals are part of this one reset.
    const QSignalBlocker blocker(connection);
    // Called directly, as the blocked connection cannot ask for a reset itself. Taking the account
    // out of the tree has to be finished before the matching end call, when the view reads the
    // tree again.
    m_model->handleBeginTreeChange(nullptr);
    connection->removeChildren();
    m_connections.removeAll(connection);
    if (ZoteroTreeItem *root = m_model->rootItem()) {
        const QSignalBlocker rootBlocker(root);
        root->removeChild(connection);
    }
    m_model->handleEndTreeChange(nullptr);
    // Not deleted at once, because the signal blocker above still touches the connection when this
    // method returns.
    connection->deleteLater();
    saveConnections();
    updateSelection();
}

// The id is not checked here, so the caller must pass an unused one. The new item is placed under
// the model's root.
ZoteroConnection *ZoteroViewWidget::addConnection(int id, const QString &name)
{
    auto *connection = new ZoteroConnection(m_model->rootItem(), id, name);
    m_model->connectItem(connection);
    m_connections.append(connection);
    connect(connection, &ZoteroConnection::refreshStarted, this, &ZoteroViewWidget::handleRefreshStarted);
    connect(connection, &ZoteroConnection::refreshEnded, this, &ZoteroViewWidget::handleRefreshEnded);
    return connection;
}

ZoteroConnection *ZoteroViewWidget::connectionById(int id) const
{
    for (const QPointer<ZoteroConnection> &connection : m_connections) {
        if (connection && connection->connectionId() == id)
            return connection.data();
    }
    return nullptr;
}

QList<ZoteroConnection *> ZoteroViewWidget::connections() const
{
    QList<ZoteroConnection *> result;
    for (const QPointer<ZoteroConnection> &connection : m_connections) {
        if (connection)
            result.append(connection.data());
    }
    return result;
}

void ZoteroViewWidget::handleConnectionsChanged()
{
    restoreConnections();
}

void ZoteroViewWidget::restoreConnections()
{
    ZoteroOptionsUI::ZoteroOptionsContainer *options = ZoteroOptionsUI::zoteroOptions();
    if (!options)
        return;
    // Adds only ids this widget does not have yet, so being told of its own saved list creates no
    // duplicates.
    for (const auto &[id, name] : options->zoteroConnectionsList()) {
        if (!connectionById(id))
            addConnection(id, name);
    }
}

void ZoteroViewWidget::saveConnections()
{
    ZoteroOptionsUI::ZoteroOptionsContainer *options = ZoteroOptionsUI::zoteroOptions();
    if (!options)
        return;
    ZoteroOptionsUI::ZoteroConnectionList list;
    // Writes the whole list in the order of m_connections, leaving out entries whose connection is
    // gone.
    for (ZoteroConnection *connection : connections())
        list.append({ connection->connectionId(), connection->name() });
    options->setZoteroConnectionsList(list);
}

void ZoteroViewWidget::handleSelectionChanged(const QItemSelection &, const QItemSelection &)
{
    updateSelection();
}

void ZoteroViewWidget::updateSelection()
{
    // Both pointers can be null while the widget is being torn down.
    if (!m_model || !m_view)
        return;
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    if (QToolButton *copyButton = button(CopyButton))
        copyButton->setEnabled(!selected.isEmpty());
    // The model has one column, so the number of selected indexes equals the number of selected
    // rows. Removal needs exactly one, and it must be an account.
    const ZoteroTreeItem *item = selected.size() == 1 ? m_model->itemFromIndex(selected.first()) : nullptr;
    if (QToolButton *removeButton = button(RemoveButton))
        removeButton->setEnabled(!m_refreshing && item && item->type() == ZoteroTreeItem::ConnectionKind);
}

void ZoteroViewWidget::handleItemActivated(const QModelIndex &index)
{
    if (ZoteroTreeItem *item = m_model->itemFromIndex(index))
        item->loadImage();
}

bool ZoteroViewWidget::canEditCopy() const
{
    return m_view && m_view->selectionModel()->hasSelection();
}

void ZoteroViewWidget::editCopy()
{
    if (!canEditCopy())
        return;
    try {
        // The data is made before the clipboard is cleared, so a selection without references,
        // such as an account, leaves the old clipboard content in place.
        QMimeData *data = m_model->mimeData(m_view->selectionModel()->selectedIndexes());
        if (!data)
            return;
        QApplication::clipboard()->clear();
        // The clipboard takes ownership of the data.
        QApplication::clipboard()->setMimeData(data);
    } catch (const Util::Exception &exception) {
        UIUtil::showFatalError(this, exception);
    }
}

void ZoteroViewWidget::settings()
{
    emit settingsClicked();
}

// show() and hide() come through here as well. The signal is sent on each call, even if the
// visibility stays the same.
void ZoteroViewWidget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    emit visibilityChanged(visible);
}

void ZoteroViewWidget::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}

} // namespace Velto::ZoteroMan
