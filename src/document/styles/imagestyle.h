#pragma once

// How a document numbers its images: the image sets (figure, diagram, image, photo, plate, map,
// chart) and the templates of in-text references, captions and the list of images.

#include "document/styles/numberingstyle.h"

namespace Velto::Document {

class ImageStyle : public NumberingStyle
{
    Q_OBJECT

public:
    explicit ImageStyle(QObject *parent);
    ~ImageStyle() override;

    QString elementName() const override;
    Util::VersionId version() const override;

    void assign(const ImageStyle *other);

    // A default set for an index outside the list.
    ImageSet imageSet(int i) const { return setAt(i); }
    QList<ImageSet> imageSets() const { return m_sets; }
    QStringList imageSetNames() const { return setNames(); }
    int imageSetCount() const { return m_sets.size(); }
    bool hasImageSet(const QString &name) const { return hasSet(name); }
    // Appends, also under a name that is taken.
    void addImageSet(const ImageSet &set) { addSet(set); }
    // Silently; the default set name stays until the style is read again.
    void removeImageSet(int i) { removeSet(i); }
    void setImageSet(int i, const ImageSet &set) { replaceSet(i, set); }
    QString defaultImageSet() const { return m_defaultSetName; }

signals:
    void imageSetChanged(int index);
    void defaultImageSetNameChanged(const QString &name);

public slots:
    // Announces every index of the new list, changed or not.
    void setImageSets(const QList<Velto::Document::ImageSet> &sets) { replaceSets(sets); }
    void setDefaultImageSetName(const QString &name) { changeDefaultSetName(name); }

protected:
    QString setElementName() const override;
    QString defaultSetAttribute() const override;
    bool numberStyleAlwaysReachesSets() const override { return false; }
    void emitSetChanged(int index) override { emit imageSetChanged(index); }
    void emitDefaultSetNameChanged(const QString &name) override { emit defaultImageSetNameChanged(name); }
};

} // namespace Velto::Document
