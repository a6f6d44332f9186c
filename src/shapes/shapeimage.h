#pragma once

#include "shapes/shape.h"

namespace Velto::ShapeLib {

// A shape that shows an image of its own instead of an outline. Documents keep the image inside the
// shape; an image inserted by the user can be shrunk and given a transparent background.
class ShapeImage : public Shape
{
public:
    explicit ShapeImage(const QUuid &uuid = QUuid());

    const QImage &image() const { return m_image; }
    // Replaces the image; the shape is initialised from then on.
    void setImage(const QImage &image);

    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    void readAttributes(const QDomNode &node) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    QStringList toStringList() const override;
    void fromStringList(const QStringList &list) override;
    bool keepsAspectRatio() const override;
    QImage previewImage() const override;
    void adjustImage(bool limitSize, int largestSide, bool maskBackground) override;
    void maskBackground() override;
    double aspectRatio(const ShapeDrawData *drawData) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;

private:
    void takeImage(const QImage &image);

    QImage m_image;
    QImage m_greyImage;
};

// The drawing of both image kinds: the picture fills the width and keeps its proportions, its greyed
// copy is the shadow, and "IMG" stands in when there is no picture. The greyed copy is asked for only
// when a shadow is drawn.
void paintImageShape(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const QImage &picture, const std::function<const QImage &()> &greyPicture, double aspectRatio,
    bool antialias, double flatten, int canvasFlag);

} // namespace Velto::ShapeLib
