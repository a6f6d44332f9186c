#pragma once

#include <QImage>
#include <QString>
#include <QVector>

namespace Velto::UIUtil {

// The ready-made thumbnails of one picture folder, read from its "thumbnails-64.sdb" file and handed
// out by picture name. The program only reads these files.
class ImageCache
{
public:
    virtual ~ImageCache() = default;

    // Replaces the contents with the thumbnails of the file. False (and an empty cache) when the file
    // cannot be opened or has the wrong magic or version; damaged records end the reading.
    bool load(const QString &path);
    // The thumbnail of the first entry with exactly this name, or a null image.
    QImage image(const QString &name) const;

    int count() const { return m_names.size(); }

private:
    QVector<QString> m_names;
    QVector<QImage> m_images;
};

} // namespace Velto::UIUtil
