#pragma once

#include <QAbstractItemModel>
#include <QJsonDocument>
#include <QList>
#include <QPointer>

class QWidget;

namespace Velto::ZoteroMan {

class ZoteroTreeItem;

// The reference-service tree as a one-column item model: accounts under an invisible root, each with
// its collections, references and group libraries. The libraries are built from the service's JSON
// lists; dragging or copying references gives reference and image ideas in the node clipboard format.
class ZoteroTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ZoteroTreeModel(QWidget *parent = nullptr);
    ~ZoteroTreeModel() override;

    ZoteroTreeItem *rootItem() const { return m_root.data(); }
    // Follows the changes of an account item (the root is followed from the start).
    void connectItem(ZoteroTreeItem *item);

    // Under `library`: each collection with the items filed in it, then the unfiled items once
    // (unfiled attachments left out). Elements of the wrong shape are skipped.
    void buildLibrary(ZoteroTreeItem *library, const QJsonDocument &collections, const QJsonDocument &items);
    // One group item per group under `connection`, in list order.
    QList<QPointer<ZoteroTreeItem>> buildGroups(ZoteroTreeItem *connection, const QJsonDocument &groups);
    ZoteroTreeItem *itemFromIndex(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    virtual QMimeData *mimeData(const QModelIndex &index) const;

public slots:
    void handleBeginItemChange(Velto::ZoteroMan::ZoteroTreeItem *item);
    void handleEndItemChange(Velto::ZoteroMan::ZoteroTreeItem *item);
    void handleBeginTreeChange(Velto::ZoteroMan::ZoteroTreeItem *item);
    void handleEndTreeChange(Velto::ZoteroMan::ZoteroTreeItem *item);

private:
    QPointer<ZoteroTreeItem> m_root;
    // Keys of the items placed by the running library build.
    QSet<QString> m_placedKeys;
};

} // namespace Velto::ZoteroMan
