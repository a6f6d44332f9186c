#pragma once

#include <QItemSelection>
#include <QList>
#include <QPointer>
#include <QTreeView>
#include <QWidget>

class QBoxLayout;
class QToolButton;

namespace Velto::ZoteroOptionsUI {
class ZoteroOptionsSignaller;
}

namespace Velto::ZoteroMan {

class ZoteroConnection;
class ZoteroTreeModel;

// The tree of the reference-service viewer; reports every new current item.
class ZoteroTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit ZoteroTreeView(QWidget *parent = nullptr);

signals:
    void itemActivated(const QModelIndex &index);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};

// The dock content of the reference service: the accounts' libraries as a tree, and buttons to
// refresh (or stop a refresh), copy, link an account and remove one. The accounts come from and go
// to the stored list, which every window's viewer follows.
class ZoteroViewWidget : public QWidget
{
    Q_OBJECT

public:
    enum ButtonPlace
    {
        RefreshButton = 0,
        CopyButton = 1,
        AddButton = 5,
        RemoveButton = 6,
        ButtonPlaces = 7,
    };

    ZoteroViewWidget(QWidget *parent, Qt::DockWidgetArea area);
    ~ZoteroViewWidget() override;

    ZoteroConnection *addConnection(int id, const QString &name);
    ZoteroConnection *connectionById(int id) const;
    QList<ZoteroConnection *> connections() const;
    ZoteroTreeView *treeView() const { return m_view.data(); }
    ZoteroTreeModel *model() const { return m_model.data(); }
    QToolButton *button(int place) const;
    bool isRefreshing() const { return m_refreshing; }
    void setVisible(bool visible) override;

signals:
    void settingsClicked();
    void visibilityChanged(bool visible);
    // A status text for the window's status bar.
    void message(const QString &text, int milliseconds);

public slots:
    void init(Qt::DockWidgetArea area);
    // Refreshes every account, or stops the running refresh.
    void refresh();
    void handleRefreshStarted(int id);
    void handleRefreshEnded(int id, bool ok);
    void handleAddConnectionClicked();
    void handleRemoveConnectionClicked();
    void handleConnectionsChanged();
    void handleSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void handleItemActivated(const QModelIndex &index);
    void updateSelection();
    void saveConnections();
    void restoreConnections();
    bool canEditCopy() const;
    void editCopy();
    void settings();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setRefreshLook(bool stop);
    void buildLibraries(ZoteroConnection *connection);

    QPointer<ZoteroTreeView> m_view;
    QPointer<ZoteroTreeModel> m_model;
    QPointer<QToolButton> m_buttons[ButtonPlaces];
    QBoxLayout *m_outer = nullptr;
    QBoxLayout *m_buttonLayout = nullptr;
    bool m_refreshing = false;
    // Connections whose refresh has not ended yet.
    QList<int> m_running;
    QList<QPointer<ZoteroConnection>> m_connections;
    QPointer<ZoteroOptionsUI::ZoteroOptionsSignaller> m_signaller;
};

} // namespace Velto::ZoteroMan
