#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class QImage;
class QSize;
class QTextDocument;
class QUrl;

namespace Velto::UIUtil {

// Keeps the images and raw data a document's rich text refers to, by resource type and name, so that
// text documents show them without reading files. A store with an owner hands lookups to the owner but
// still keeps what is added through it, so that it can copy those entries on its own.
class ResourceContainer
{
public:
    // The resource types of QTextDocument: 2 is an image, 101 raw data (one above the first user type).
    static constexpr int ImageType = 2;
    static constexpr int DataType = 101;

    explicit ResourceContainer(ResourceContainer *owner = nullptr);
    virtual ~ResourceContainer();

    ResourceContainer *owner() const { return m_owner; }

    virtual QVariant resource(int type, const QUrl &name);
    virtual QVariant resource(int type, const QString &name);
    virtual void addResource(int type, const QString &name, const QVariant &value);
    virtual bool hasResource(int type, const QUrl &name);
    virtual bool hasResource(int type, const QString &name);

    virtual QImage image(const QUrl &name);
    virtual QImage image(const QString &name);
    virtual QString addImage(const QString &name, const QImage &image);
    virtual bool hasImage(const QUrl &name);
    virtual bool hasImage(const QString &name);

    virtual QByteArray data(const QUrl &name);
    virtual QByteArray data(const QString &name);
    virtual QString addData(const QString &name, const QByteArray &bytes);
    virtual bool hasData(const QUrl &name);
    virtual bool hasData(const QString &name);

    // Hands every entry of this store's own map to document; images larger than a valid maxImageSize
    // are scaled down to fit it, keeping their aspect ratio.
    virtual void copyResourcesTo(QTextDocument *document, const QSize &maxImageSize);

    static QString resourceKey(int type, const QString &name);

private:
    ResourceContainer *m_owner;
    QMap<QString, QVariant> m_resources;
};

} // namespace Velto::UIUtil
