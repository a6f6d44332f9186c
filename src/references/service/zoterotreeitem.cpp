/*
 * Holds the tree of accounts, libraries, collections and references, fetches pictures for image
 * references and turns an item's data map into a bibliographic record. Each parent lists its
 * children through guarded pointers and also owns them as QObject children. Setters and changes of
 * a child list are bracketed by begin and end signals from the item concerned, so a listener can
 * prepare before the change and update after it. Title and address live in the data map, which
 * bibRef also reads.
 */
#include "references/service/zoterotreeitem.h"

#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"
#include "widgets/net/downloadsinglefilehandler.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QRegularExpression>

namespace Velto::ZoteroMan {

// The name is taken as given: slashes and duplicates stay, and the title is not set until setName
// is called.
ZoteroTreeItem::ZoteroTreeItem(int kind, const QString &name, ZoteroTreeItem *parent)
    : QObject(parent)
    , m_parent(parent)
    , m_name(name)
    , m_kind(kind)
{
    // A new item cannot be among the children yet: no search, so building stays linear.
    if (parent) {
        // When a derived object such as ZoteroConnection is being built, its own part does not
        // exist yet, so a directly connected slot must use nothing beyond the base item here.
        emit parent->beginTreeChange(parent);
        parent->m_children.append(this);
        emit parent->endTreeChange(parent);
    }
}

ZoteroTreeItem::ZoteroTreeItem(int kind, const QString &name, QObject *owner)
    : QObject(owner)
    , m_name(name)
    , m_kind(kind)
{ }

ZoteroTreeItem::~ZoteroTreeItem()
{
    // No tree signals are sent from here. The parent's list keeps a null entry for a destroyed
    // item, still counted by childCount, so take a single item out with removeChild before
    // deleting it.
    deleteChildren();
}

void ZoteroTreeItem::deleteChildren()
{
    const QList<QPointer<ZoteroTreeItem>> children = m_children;
    // The list is emptied before the deletes, so code that runs during them finds no
    // half-destroyed children. An entry already gone is null in the copy, and deleting null is
    // harmless.
    m_children.clear();
    for (const QPointer<ZoteroTreeItem> &child : children)
        delete child.data();
}

void ZoteroTreeItem::removeChildren()
{
    emit beginTreeChange(this);
    deleteChildren();
    emit endTreeChange(this);
}

void ZoteroTreeItem::setName(const QString &name)
{
    emit beginItemChange(this);
    QString wanted = name;
    wanted.remove(QLatin1Char('/'));
    QStringList taken;
    for (const ZoteroTreeItem *sibling : siblings())
        taken.append(sibling->name());
    QString unique = wanted;
    // With siblings "Lab" and "Lab (0)", the name "La/b" becomes "Lab", then "Lab (0)", and ends
    // as "Lab (1)". The item itself is not among its siblings, so setting its present name again
    // adds no number.
    for (int n = 0; taken.contains(unique); ++n)
        unique = QStringLiteral("%1 (%2)").arg(wanted).arg(n);
    m_name = unique;
    // Goes through setData, so listeners receive a second begin and end pair nested inside this
    // one.
    setTitle(unique);
    emit endItemChange(this);
}

void ZoteroTreeItem::setId(const QString &id)
{
    emit beginItemChange(this);
    m_id = id;
    emit endItemChange(this);
}

void ZoteroTreeItem::setDataMap(const QVariantMap &data)
{
    emit beginItemChange(this);
    // Replaces the whole map, including a title that setName stored there; the name itself stays.
    m_data = data;
    emit endItemChange(this);
}

void ZoteroTreeItem::setData(const QString &key, const QVariant &value)
{
    emit beginItemChange(this);
    m_data.insert(key, value);
    emit endItemChange(this);
}

ZoteroTreeItem *ZoteroTreeItem::child(int row) const
{
    return row >= 0 && row < m_children.size() ? m_children.at(row).data() : nullptr;
}

int ZoteroTreeItem::row() const
{
    if (!m_parent)
        return 0;
    const QList<QPointer<ZoteroTreeItem>> &list = m_parent->m_children;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i) == this)
            return i;
    }
    // An item missing from its parent's list also reports 0, so 0 does not prove that it is the
    // first child.
    return 0;
}

QList<ZoteroTreeItem *> ZoteroTreeItem::siblings() const
{
    QList<ZoteroTreeItem *> result;
    if (!m_parent)
        return result;
    for (const QPointer<ZoteroTreeItem> &child : m_parent->m_children) {
        if (child && child != this)
            result.append(child.data());
    }
    return result;
}

void ZoteroTreeItem::appendChild(ZoteroTreeItem *item)
{
    if (!item)
        return;
    emit beginTreeChange(this);
    // Removing first means that an item already listed moves to the end instead of appearing
    // twice. Its parent pointer and QObject owner are not changed here.
    m_children.removeAll(item);
    m_children.append(item);
    emit endTreeChange(this);
}

void ZoteroTreeItem::removeChild(ZoteroTreeItem *item)
{
    if (!item)
        return;
    emit beginTreeChange(this);
    // Just the list entry goes: the item is not deleted and keeps its parent pointer and owner.
    m_children.removeAll(item);
    emit endTreeChange(this);
}

bool ZoteroTreeItem::setImageData(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the picture's header before any pixels are decoded, so an oversized
    // picture costs no large allocation. A side of 8192 passes and 8193 fails; a format that
    // reports no size is refused as well.
    const QSize size = reader.size();
    QImage picture;
    if (size.isValid() && size.width() <= maxImageSide && size.height() <= maxImageSide)
        picture = reader.read();
    if (picture.isNull()) {
        // An earlier picture is kept, and no signal is sent on failure; loadImage sends the pair
        // itself in that case.
        m_imageState = ImageFailed;
        return false;
    }
    emit beginItemChange(this);
    m_image = picture;
    m_imageState = ImageLoaded;
    emit endItemChange(this);
    return true;
}

void ZoteroTreeItem::loadImage()
{
    // The picture is tested, not the state, so a failed load is tried again on the next call.
    if (m_kind != ImageReferenceKind || !m_image.isNull())
        return;
    const QUrl address = url();
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_imageState = ImageFailed;
        emit beginItemChange(this);
        emit endItemChange(this);
        return;
    }
    const QByteArray bytes = UIUtil::downloadSingleFile(address, nullptr);
    if (!setImageData(bytes)) {
        emit beginItemChange(this);
        emit endItemChange(this);
    }
}

QString yearOfDate(const QString &date)
{
    // The digits must stand alone: "12 March 2019" gives "2019", while "20190312" has no separate
    // group of four and comes back whole.
    static const QRegularExpression fourDigits(QStringLiteral("(?<![0-9])[0-9]{4}(?![0-9])"));
    const QRegularExpressionMatch match = fourDigits.match(date);
    return match.hasMatch() ? match.captured() : date;
}

namespace {

int zoteroRefType(const QString &itemType)
{
    static const QHash<QString, int> types = {
        { QStringLiteral("book"), 2 },
        { QStringLiteral("bookSection"), 4 },
        { QStringLiteral("journalArticle"), 1 },
        { QStringLiteral("newspaperArticle"), 1 },
        { QStringLiteral("magazineArticle"), 13 },
        { QStringLiteral("webpage"), 14 },
        { QStringLiteral("thesis"), 7 },
        { QStringLiteral("film"), 23 },
        { QStringLiteral("artwork"), 15 },
    };
    // Item types not in the table, including an empty one, become 0. The lookup is case-sensitive.
    return types.value(itemType, 0);
}

// "Last, First" of every creator of that role, in list order, joined by ";".
QString zoteroPersons(const QVariantList &creators, const QString &role)
{
    QStringList persons;
    for (const QVariant &entry : creators) {
        if (entry.type() != QVariant::Map)
            continue;
        const QVariantMap creator = entry.toMap();
        if (creator.value(QStringLiteral("creatorType")).toString() != role)
            continue;
        const QString last = creator.value(QStringLiteral("lastName")).toString();
        const QString first = creator.value(QStringLiteral("firstName")).toString();
        // With one part missing the other stands alone without a comma. With both empty, an empty
        // entry still takes its place in the joined text.
        if (!last.isEmpty() && !first.isEmpty())
            persons.append(last + QStringLiteral(", ") + first);
        else
            persons.append(last.isEmpty() ? first : last);
    }
    return persons.join(QLatin1Char(';'));
}

} // namespace

BibRefLib::BibRefStruct ZoteroTreeItem::bibRef() const
{
    using BibRefLib::BibUtils::fieldFromName;
    BibRefLib::BibRefStruct record;
    record.setRefType(zoteroRefType(m_data.value(QStringLiteral("itemType")).toString()));
    const auto text = [this](const char *key) { return m_data.value(QLatin1String(key)).toString(); };
    // Tests for the key and not its text, so a key with empty text still sets its field, while a
    // missing key leaves the field untouched.
    const auto has = [this](const char *key) { return m_data.contains(QLatin1String(key)); };
    const auto put = [&record](const char *field, const QString &value) {
        record.setFieldFromString(fieldFromName(QLatin1String(field)), value, true);
    };
    if (has("title"))
        put("title", text("title"));
    if (has("creators")) {
        const QVariantList creators = m_data.value(QStringLiteral("creators")).toList();
        const QString authors = zoteroPersons(creators, QStringLiteral("author"));
        // Names alone do not decide: an author entry with no name still sets the field, to empty
        // text. A list with only editors leaves it unset.
        const bool anyAuthor = !authors.isEmpty()
            || std::any_of(creators.cbegin(), creators.cend(), [](const QVariant &entry) {
                   return entry.toMap().value(QStringLiteral("creatorType")).toString()
                       == QLatin1String("author");
               });
        if (anyAuthor)
            put("author", authors);
        const bool anyArtist = std::any_of(creators.cbegin(), creators.cend(), [](const QVariant &entry) {
            return entry.toMap().value(QStringLiteral("creatorType")).toString() == QLatin1String("artist");
        });
        if (anyArtist)
            put("artist", zoteroPersons(creators, QStringLiteral("artist")));
    }
    if (has("date"))
        put("year", yearOfDate(text("date")));
    if (has("accessDate")) {
        // The time of day is dropped without a change of zone, so "2020-05-01T23:30:00Z" stays 1
        // May. Unreadable text passes on an invalid date.
        const QDateTime when = QDateTime::fromString(text("accessDate"), Qt::ISODate);
        record.setFieldDate(fieldFromName(QStringLiteral("accessdate")), when.date(), true);
    }
    // The left name is the key in the item's data, the right one the record's field; text that
    // needs no conversion can be added as a row.
    const std::pair<const char *, const char *> plain[] = {
        { "publicationTitle", "journal" },
        { "pages", "pages" },
        { "publisher", "publisher" },
        { "series", "series" },
        { "place", "address" },
        { "edition", "edition" },
        { "url", "url" },
        { "artworkMedium", "medium" },
        { "artworkSize", "dimension" },
    };
    for (const auto &[key, field] : plain) {
        if (has(key))
            put(field, text(key));
    }
    // "City Archive" with location "Box 12" becomes "City Archive Box 12"; a location without an
    // archive is not used.
    if (has("archive")) {
        QString repository = text("archive");
        if (has("archiveLocation"))
            repository += QLatin1Char(' ') + text("archiveLocation");
        put("repository", repository);
    }
    return record;
}

} // namespace Velto::ZoteroMan
