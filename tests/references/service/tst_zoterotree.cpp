/*
 * Checks how Zotero's JSON lists become a tree of items, how an item's data becomes a bibliography
 * record, and how the tree behaves as a Qt item model with drag data. The lists are passed in as
 * documents, so no service is involved. Most cases hang a connection item under the model's root,
 * fill it with buildLibrary() from the same fixtures and read names, titles or records back. The
 * keys in those fixtures, such as ITM1 and COLB, therefore recur from case to case.
 */
#include "document/ideas/ideanode.h"
#include "io/native/nodeclipboard.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"
#include "references/service/zoterotreeitem.h"
#include "references/service/zoterotreemodel.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QtTest>

using Velto::BibRefLib::BibRefStruct;
using Velto::ZoteroMan::ZoteroTreeItem;
using Velto::ZoteroMan::ZoteroTreeModel;

namespace {

// A file that cannot be opened or parsed gives a null document. The mistake then shows up in the
// caller as missing items, not here.
QJsonDocument fixture(const char *name)
{
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/zotero/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
}

// Records address their fields by number; looking the number up by name keeps the expectations
// readable.
int field(const char *name)
{
    return Velto::BibRefLib::BibUtils::fieldFromName(QLatin1String(name));
}

// "name: child, child" for every item below `item`, depth first.
QStringList outline(const ZoteroTreeItem *item)
{
    QStringList lines;
    QStringList names;
    for (int row = 0; row < item->childCount(); ++row)
        names.append(item->child(row)->name());
    // An item without children writes no line of its own and appears only in its parent's. A
    // library holding the single leaf ITM2 is thus the one line "1: ITM2".
    if (!names.isEmpty())
        lines.append(item->name() + QStringLiteral(": ") + names.join(QStringLiteral(", ")));
    for (int row = 0; row < item->childCount(); ++row)
        lines += outline(item->child(row));
    return lines;
}

// The element names and titles of the ideas in node clipboard data.
QStringList ideasOf(const QMimeData *data)
{
    QDomDocument dom;
    // Each failure returns a list with one entry, so a caller expecting two ideas fails on the
    // size instead of reading a broken document.
    if (!data || !dom.setContent(data->data(Velto::Document::NodeClipboard::mimeType())))
        return { QStringLiteral("no data") };
    QStringList ideas;
    if (dom.documentElement().tagName() != QLatin1String("Nodes"))
        return { dom.documentElement().tagName() };
    // Only the direct children of "Nodes" are listed; elements inside an idea do not count.
    for (QDomElement e = dom.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ideas.append(e.tagName());
    return ideas;
}

} // namespace

class TestZoteroTree : public QObject
{
    Q_OBJECT

private slots:
    void referenceFromItemData_data();
    void referenceFromItemData();
    void personsKeepTheirOrder();
    void libraryPlacesEveryItem();
    void libraryWithoutCollectionsListsUnfiledItems();
    void groupsAreTitledByName();
    void namesAreMadeUnique();
    void modelShape();
    void dragDataCarriesReferenceIdeas();
    void picturesAreCheckedBeforeDecoding();
};

void TestZoteroTree::referenceFromItemData_data()
{
    QTest::addColumn<QVariantMap>("data");
    // The number expected from refType().
    QTest::addColumn<int>("type");
    // Empty when a row is about the type alone. A name with an empty text means the opposite of a
    // value: the field must be absent.
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");

    const auto item = [](const char *itemType) {
        return QVariantMap { { QStringLiteral("itemType"), QLatin1String(itemType) } };
    };
    QTest::newRow("book section") << item("bookSection") << 4 << QString() << QString();
    QTest::newRow("magazine") << item("magazineArticle") << 13 << QString() << QString();
    QTest::newRow("thesis") << item("thesis") << 7 << QString() << QString();
    QTest::newRow("film") << item("film") << 23 << QString() << QString();
    QTest::newRow("artwork") << item("artwork") << 15 << QString() << QString();
    // A type without a counterpart gives 0, but the other data are converted all the same.
    QVariantMap unknown = item("podcast");
    unknown.insert(QStringLiteral("title"), QStringLiteral("Waves"));
    QTest::newRow("unknown type keeps fields") << unknown << 0 << "title"
                                               << "Waves";
    QVariantMap book = item("book");
    book.insert(QStringLiteral("publisher"), QStringLiteral("Harbour"));
    book.insert(QStringLiteral("place"), QStringLiteral("Bergen"));
    // The record has no field called place in these rows; Zotero's "place" is looked up as
    // "address".
    QTest::newRow("place is the address") << book << 2 << "address"
                                          << "Bergen";
    QTest::newRow("publisher") << book << 2 << "publisher"
                               << "Harbour";
    QVariantMap dated = item("book");
    // insert() replaces the value under the same key. The earlier rows are not affected, because a
    // row keeps its own copy of the map.
    dated.insert(QStringLiteral("date"), QStringLiteral("2005-03-01"));
    QTest::newRow("year of an ISO date") << dated << 2 << "year"
                                         << "2005";
    dated.insert(QStringLiteral("date"), QStringLiteral("March 1999"));
    QTest::newRow("year inside words") << dated << 2 << "year"
                                       << "1999";
    // With no year to be found, the text goes into the field whole instead of being dropped.
    dated.insert(QStringLiteral("date"), QStringLiteral("undated"));
    QTest::newRow("no year keeps the text") << dated << 2 << "year"
                                            << "undated";
    QVariantMap archived = item("artwork");
    archived.insert(QStringLiteral("archive"), QStringLiteral("Museum"));
    archived.insert(QStringLiteral("archiveLocation"), QStringLiteral("Room 4"));
    // Both parts are joined with a blank: "Museum" and "Room 4" give "Museum Room 4".
    QTest::newRow("archive and location") << archived << 15 << "repository"
                                          << "Museum Room 4";
    // The location counts only as an addition to an archive. Alone it leaves the repository field
    // unset, which the empty text of this row stands for.
    archived.remove(QStringLiteral("archive"));
    QTest::newRow("location alone") << archived << 15 << "repository" << QString();
}

void TestZoteroTree::referenceFromItemData()
{
    QFETCH(QVariantMap, data);
    QFETCH(int, type);
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QObject owner;
    ZoteroTreeItem root(ZoteroTreeItem::RootKind, QStringLiteral("root"), &owner);
    auto *item = new ZoteroTreeItem(ZoteroTreeItem::ReferenceKind, QStringLiteral("K"), &root);
    item->setDataMap(data);
    // The record is derived from the data map, so setDataMap() has to come first.
    const BibRefStruct record = item->bibRef();
    QCOMPARE(record.refType(), type);
    if (!fieldName.isEmpty()) {
        const int key = field(fieldName.toLatin1().constData());
        // Works in both directions: a row with a text needs the field, a row without one fails if
        // the field exists at all.
        QCOMPARE(record.hasField(key), !text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(record.fieldValue(key).toString(), text);
    }
}

void TestZoteroTree::personsKeepTheirOrder()
{
    ZoteroTreeModel model;
    // A plain item of connection kind is enough as the parent of a library; no real account is
    // needed.
    auto *library = new ZoteroTreeItem(ZoteroTreeItem::ConnectionKind, QStringLiteral("1"), model.rootItem());
    model.buildLibrary(library, fixture("user-collections.json"), fixture("user-items.json"));
    // The first item of the first collection, ITM1. The second item of the second collection, used
    // below, is ITM4.
    const BibRefStruct book = library->child(0)->child(0)->bibRef();
    // Persons are written as "last, first" and joined by semicolons without a blank, in the order
    // of the item's data.
    QCOMPARE(book.fieldValue(field("author")).toString(), QStringLiteral("Quist, Ana;Vemmer, Bo"));
    QVERIFY(!book.hasField(field("artist")));
    const BibRefStruct art = library->child(1)->child(1)->bibRef();
    // For an artwork the same kind of entry lands in "artist". Each record fills one of the two
    // fields and leaves the other unset, so the checks come in pairs.
    QCOMPARE(art.fieldValue(field("artist")).toString(), QStringLiteral("Lund, Cy"));
    QVERIFY(!art.hasField(field("author")));
    QCOMPARE(art.fieldValue(field("medium")).toString(), QStringLiteral("oil"));
}

void TestZoteroTree::libraryPlacesEveryItem()
{
    ZoteroTreeModel model;
    auto *library = new ZoteroTreeItem(ZoteroTreeItem::ConnectionKind, QStringLiteral("1"), model.rootItem());
    model.buildLibrary(library, fixture("user-collections.json"), fixture("user-items.json"));
    // Filed in two collections: under both; an attachment in a collection is shown, an unfiled one not.
    QCOMPARE(outline(library),
        QStringList({ QStringLiteral("1: COLA, COLB, ITM2"), QStringLiteral("COLA: ITM1, ITM6"),
            QStringLiteral("COLB: ITM1, ITM4") }));
    // The name is the Zotero key and the title the readable text; outline() compares names.
    QCOMPARE(library->child(0)->title(), QStringLiteral("Reading list"));
    QCOMPARE(library->child(1)->child(1)->type(), int(ZoteroTreeItem::ImageReferenceKind));
    // An item without an address gives an empty QUrl, while the picture keeps the address it would
    // be loaded from.
    QCOMPARE(library->child(2)->url(), QUrl());
    QCOMPARE(library->child(1)->child(1)->url(), QUrl(QStringLiteral("http://127.0.0.1:1/blue.png")));
}

void TestZoteroTree::libraryWithoutCollectionsListsUnfiledItems()
{
    ZoteroTreeModel model;
    auto *library = new ZoteroTreeItem(ZoteroTreeItem::ConnectionKind, QStringLiteral("1"), model.rootItem());
    // Items that name a collection do not move up when that collection is missing: ITM1, ITM4 and
    // ITM6 are left out, and only the unfiled ITM2 appears.
    model.buildLibrary(library, QJsonDocument(QJsonArray()), fixture("user-items.json"));
    QCOMPARE(outline(library), QStringList({ QStringLiteral("1: ITM2") }));
    // Lists of the wrong shape give nothing.
    auto *other = new ZoteroTreeItem(ZoteroTreeItem::ConnectionKind, QStringLiteral("2"), model.rootItem());
    model.buildLibrary(other, QJsonDocument(QJsonObject()), QJsonDocument(QJsonObject()));
    QCOMPARE(other->childCount(), 0);
}

void TestZoteroTree::groupsAreTitledByName()
{
    ZoteroTreeModel model;
    auto *account = new ZoteroTreeItem(ZoteroTreeItem::ConnectionKind, QStringLiteral("1"), model.rootItem());
    // An account without groups is a normal case and gives an empty result.
    QVERIFY(model.buildGroups(account, QJsonDocument(QJsonArray())).isEmpty());
    const auto groups = model.buildGroups(account, fixture("user-groups.json"));
    QCOMPARE(groups.size(), 1);
    // Id and name are both the group's number, which requests for the group are addressed by; only
    // the title takes its readable name.
    QCOMPARE(groups.first()->id(), QStringLiteral("901"));
    QCOMPARE(groups.first()->name(), QStringLiteral("901"));
    QCOMPARE(groups.first()->title(), QStringLiteral("Class 7b"));
    QCOMPARE(groups.first()->type(), int(ZoteroTreeItem::GroupKind));
}

void TestZoteroTree::namesAreMadeUnique()
{
    ZoteroTreeModel model;
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        auto *account
            = new ZoteroTreeItem(ZoteroTreeItem::ConnectionKind, QString::number(i), model.rootItem());
        // The slash is removed first, so the three items ask for the same "anab". The first keeps
        // it plain, and the counter starts at 0 for the second.
        account->setName(QStringLiteral("ana/b"));
        // Read right after naming, while the later items do not exist yet: an earlier title is not
        // changed by those that follow.
        names.append(account->title());
    }
    QCOMPARE(names,
        QStringList({ QStringLiteral("anab"), QStringLiteral("anab (0)"), QStringLiteral("anab (1)") }));
}

void TestZoteroTree::modelShape()
{
    ZoteroTreeModel model;
    auto *account = new ZoteroTreeItem(ZoteroTreeItem::ConnectionKind, QStringLiteral("1"), model.rootItem());
    model.connectItem(account);
    model.buildLibrary(account, fixture("user-collections.json"), fixture("user-items.json"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Zotero Items"));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    const QModelIndex top = model.index(0, 0);
    QCOMPARE(model.columnCount(top), 1);
    // 37 is 1 + 4 + 32: selectable, drag enabled and enabled. Editing and dropping are therefore
    // off.
    QCOMPARE(int(model.flags(top)), 37);
    // Two collections and the unfiled ITM2.
    QCOMPARE(model.rowCount(top), 3);
    // Read from the inside: the account's first collection, then the first item in it, so two
    // steps up lead back to the account.
    const QModelIndex reference = model.index(0, 0, model.index(0, 0, top));
    QCOMPARE(model.data(reference).toString(), QStringLiteral("Rivers of Light"));
    QCOMPARE(model.parent(model.parent(reference)), top);
    // A row behind the last one must give an invalid index, since views and other callers of a
    // model rely on that instead of a crash or a wrong item.
    QVERIFY(!model.index(7, 0, top).isValid());
    QCOMPARE(model.mimeTypes(), QStringList(QStringLiteral("application/quillcraft")));
}

void TestZoteroTree::dragDataCarriesReferenceIdeas()
{
    ZoteroTreeModel model;
    auto *account = new ZoteroTreeItem(ZoteroTreeItem::ConnectionKind, QStringLiteral("1"), model.rootItem());
    model.buildLibrary(account, fixture("user-collections.json"), fixture("user-items.json"));
    // The second collection, COLB, holds both a book and an artwork, so one selection covers the
    // two kinds of idea.
    const QModelIndex collectionB = model.index(1, 0, model.index(0, 0));
    const QModelIndex book = model.index(0, 0, collectionB);
    const QModelIndex art = model.index(1, 0, collectionB);
    // The caller owns what mimeData() returns, hence the scoped pointer.
    QScopedPointer<QMimeData> data(
        model.mimeData(QModelIndexList { book, art, collectionB, model.index(0, 0) }));
    // Four indexes go in and two ideas come out: the collection and the account are passed over,
    // and selecting COLB does not bring its contents along a second time.
    QCOMPARE(ideasOf(data.data()).size(), 2);
    // Read back as ideas: a reference idea with its record, an image idea.
    const QDomDocument dom = [&data] {
        QDomDocument d;
        d.setContent(data->data(Velto::Document::NodeClipboard::mimeType()));
        return d;
    }();
    const QString xml = dom.toString();
    QVERIFY(xml.contains(QStringLiteral("Rivers of Light")));
    QVERIFY(xml.contains(QStringLiteral("Quist, Ana;Vemmer, Bo")));
    QVERIFY(xml.contains(QStringLiteral("Blue Hour")));
    // With nothing to carry, the result is null and not an empty data object. This holds for a
    // selection of containers only as well as for no selection.
    QVERIFY(!model.mimeData(QModelIndexList { collectionB, model.index(0, 0) }));
    QVERIFY(!model.mimeData(QModelIndexList()));
}

void TestZoteroTree::picturesAreCheckedBeforeDecoding()
{
    ZoteroTreeModel model;
    auto *art = new ZoteroTreeItem(ZoteroTreeItem::ImageReferenceKind, QStringLiteral("A"), model.rootItem());
    // One bit per pixel keeps even a very wide picture small. The pixels are left unset, as only
    // the size is looked at.
    const auto png = [](int width, int height) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(width, height, QImage::Format_Mono).save(&buffer, "PNG");
        return bytes;
    };
    // One pixel over the limit in width is enough for a refusal, although the picture is only one
    // pixel high: the limit is per side, not per area.
    QVERIFY(!art->setImageData(png(ZoteroTreeItem::maxImageSide + 1, 1)));
    QCOMPARE(art->imageState(), int(ZoteroTreeItem::ImageFailed));
    QVERIFY(!art->setImageData("not a picture"));
    // A failed attempt is not final; the same item takes a proper picture afterwards.
    QVERIFY(art->setImageData(png(40, 30)));
    QCOMPARE(art->image().size(), QSize(40, 30));
    // Only web addresses are fetched.
    auto *local
        = new ZoteroTreeItem(ZoteroTreeItem::ImageReferenceKind, QStringLiteral("B"), model.rootItem());
    local->setUrl(QUrl(QStringLiteral("file:///etc/passwd")));
    // The refusal happens within the call, so the state is already ImageFailed on the next line
    // and no event loop has to run.
    local->loadImage();
    QCOMPARE(local->imageState(), int(ZoteroTreeItem::ImageFailed));
    QVERIFY(local->image().isNull());
}

QTEST_MAIN(TestZoteroTree)
#include "tst_zoterotree.moc"
