#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::ZoteroMan {

// One entry of the reference-service tree: the invisible root, an account, a group library, a
// collection or a reference. The QObject parent is the parent item (the model for the root), so a
// whole branch goes with its top.
class ZoteroTreeItem : public QObject
{
    Q_OBJECT

public:
    enum Kind
    {
        RootKind = 0,
        GroupKind = 1,
        ConnectionKind = 2,
        CollectionKind = 3,
        ReferenceKind = 4,
        ImageReferenceKind = 6,
    };
    enum ImageState
    {
        ImageNotTried = 0,
        ImageLoaded = 1,
        ImageFailed = 2,
    };
    // Pictures larger than this on a side are not decoded.
    static constexpr int maxImageSide = 8192;

    // A child, appended to `parent` (never null).
    ZoteroTreeItem(int kind, const QString &name, ZoteroTreeItem *parent);
    // The root: no parent item, owned by `owner`.
    ZoteroTreeItem(int kind, const QString &name, QObject *owner);
    ~ZoteroTreeItem() override;

    virtual void removeChildren();
    virtual int type() const { return m_kind; }

    QString name() const { return m_name; }
    QString id() const { return m_id; }
    QImage image() const { return m_image; }
    int imageState() const { return m_imageState; }
    ZoteroTreeItem *parentItem() const { return m_parent.data(); }

    // Without "/", made unique among the siblings with " (0)", " (1)", ...; also the title.
    void setName(const QString &name);
    void setId(const QString &id);
    void setDataMap(const QVariantMap &data);
    void setData(const QString &key, const QVariant &value);
    QVariant data(const QString &key) const { return m_data.value(key); }
    QVariantMap dataMap() const { return m_data; }
    QString title() const { return m_data.value(QStringLiteral("title")).toString(); }
    void setTitle(const QString &title) { setData(QStringLiteral("title"), title); }
    QUrl url() const { return m_data.value(QStringLiteral("url")).toUrl(); }
    void setUrl(const QUrl &url) { setData(QStringLiteral("url"), url); }

    ZoteroTreeItem *child(int row) const;
    int childCount() const { return m_children.size(); }
    int row() const;
    QList<ZoteroTreeItem *> siblings() const;
    void appendChild(ZoteroTreeItem *item);
    void removeChild(ZoteroTreeItem *item);

    // Image references fetch their picture once it is wanted; only http and https addresses.
    void loadImage();
    // Stores a fetched picture's bytes, refusing what is not a picture or too large to decode.
    bool setImageData(const QByteArray &bytes);
    // The item's data as a bibliographic record.
    BibRefLib::BibRefStruct bibRef() const;

signals:
    void beginItemChange(Velto::ZoteroMan::ZoteroTreeItem *item);
    void endItemChange(Velto::ZoteroMan::ZoteroTreeItem *item);
    void beginTreeChange(Velto::ZoteroMan::ZoteroTreeItem *item);
    void endTreeChange(Velto::ZoteroMan::ZoteroTreeItem *item);

protected:
    void deleteChildren();

private:
    QList<QPointer<ZoteroTreeItem>> m_children;
    QPointer<ZoteroTreeItem> m_parent;
    QString m_name;
    QString m_id;
    QVariantMap m_data;
    int m_kind;
    QImage m_image;
    int m_imageState = ImageNotTried;
};

// The year inside a free-form date text: its first run of four digits, else the whole text.
QString yearOfDate(const QString &date);

} // namespace Velto::ZoteroMan
