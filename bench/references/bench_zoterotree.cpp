// The reference-service tree at a large library's size: 5 000 items in 200 collections, each item
// filed in two, built into the tree; then the drag data of 1 000 references.
#include "references/service/zoterotreeitem.h"
#include "references/service/zoterotreemodel.h"

#include "../stopwatch.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <memory>

using Velto::ZoteroMan::ZoteroTreeItem;
using Velto::ZoteroMan::ZoteroTreeModel;

namespace {

// A flat list with keys C0, C1 and so on; items() files its items under these same keys.
QJsonDocument collections(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject { { QStringLiteral("key"), QStringLiteral("C%1").arg(i) },
            { QStringLiteral("data"),
                QJsonObject { { QStringLiteral("name"), QStringLiteral("Collection %1").arg(i) } } } });
    return QJsonDocument(list);
}

// Item i goes into collections i and i + 1, modulo the count: with 200 collections, item 199 is in
// C199 and C0. 5 000 items thus give each collection 50 entries. `collectionCount` must not be 0,
// and needs to be at least 2 for the two keys to differ.
QJsonDocument items(int count, int collectionCount)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QJsonArray filed { QStringLiteral("C%1").arg(i % collectionCount),
            QStringLiteral("C%1").arg((i + 1) % collectionCount) };
        const QJsonArray creators { QJsonObject { { QStringLiteral("creatorType"), QStringLiteral("author") },
            { QStringLiteral("firstName"), QStringLiteral("Ana") },
            { QStringLiteral("lastName"), QStringLiteral("Quist") } } };
        list.append(QJsonObject { { QStringLiteral("key"), QStringLiteral("I%1").arg(i) },
            { QStringLiteral("data"),
                QJsonObject { { QStringLiteral("itemType"), QStringLiteral("book") },
                    { QStringLiteral("title"), QStringLiteral("Book %1").arg(i) },
                    { QStringLiteral("date"), QStringLiteral("2001-02-03") },
                    { QStringLiteral("creators"), creators }, { QStringLiteral("collections"), filed } } } });
    }
    return QJsonDocument(list);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QJsonDocument collectionList = collections(200);
    const QJsonDocument itemList = items(5000, 200);
    ZoteroTreeModel model;
    // Made under the model's root before the clock starts; index(0, 0) below relies on it being
    // the first row there.
    auto *library = new ZoteroTreeItem(ZoteroTreeItem::ConnectionKind, QStringLiteral("1"), model.rootItem());
    Bench::Stopwatch watch;
    model.buildLibrary(library, collectionList, itemList);
    std::printf("zotero buildLibrary 5000 items in 200 collections: %.1f ms\n", watch.wallMs());

    QModelIndexList references;
    const QModelIndex account = model.index(0, 0);
    // Both loops test the size, so collecting stops at exactly 1 000 or when the rows run out.
    // With 50 rows in each collection, the first 20 are enough; neighbouring collections share
    // items, so the same item can be picked twice.
    for (int c = 0; c < model.rowCount(account) && references.size() < 1000; ++c) {
        const QModelIndex collection = model.index(c, 0, account);
        for (int r = 0; r < model.rowCount(collection) && references.size() < 1000; ++r)
            references.append(model.index(r, 0, collection));
    }
    // Leaves the collecting of the indexes out of the second figure.
    watch.restart();
    // mimeData() hands its object over to the caller, hence the unique_ptr; a null result becomes
    // exit code 1.
    const std::unique_ptr<QMimeData> data(model.mimeData(references));
    std::printf("zotero drag data of %d references: %.1f ms\n", int(references.size()), watch.wallMs());
    std::fflush(stdout);
    return data ? 0 : 1;
}
