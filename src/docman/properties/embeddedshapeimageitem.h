#pragma once

#include "docman/properties/embeddedlistviewitem.h"

#include <QPointer>

namespace Velto::ShapeLib {
class ShapeImage;
}

namespace Velto::DocLib {

// A picture the document keeps as an idea shape under its resources.
class EmbeddedShapeImageItem : public EmbeddedListViewItem
{
    Q_OBJECT

public:
    // `maxIconSize` is the side that Adjust Image shrinks the picture to.
    EmbeddedShapeImageItem(QTreeWidget *tree, ShapeLib::ShapeImage *shape, int maxIconSize);
    ~EmbeddedShapeImageItem() override;

    bool canSave() const override;
    void save(QWidget *parent) override;
    bool canLoad() const override;
    bool load(QWidget *parent, bool all) override;
    bool canReplace() const override;
    void replace(QWidget *parent) override;
    bool canClip() const override;
    bool canAdjust() const override;
    // Gives a picture without transparency a transparent background.
    void clipImage() override;
    // Scales a picture larger than the icon size down to fit it.
    void adjustImage() override;

private:
    QPointer<ShapeLib::ShapeImage> m_shape;
    int m_maxIconSize;
};

} // namespace Velto::DocLib
