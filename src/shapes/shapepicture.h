#pragma once

#include "shapes/shape.h"

#include <QPointer>
#include <QVector>

class QSvgRenderer;

namespace Velto::ShapeLib {

// A shape drawn from an SVG drawing. Areas filled with the mark "fill:#ff00ff" take each idea's fill
// colour: the recoloured copy is kept in the idea's draw data (values 0 to 2), so it is made once per
// colour change rather than once per paint, and the shape keeps a renderer for each of the last few
// colours, so ideas of different colours do not parse the drawing again at every paint.
//
// Drawings are outside input: what they refer to outside themselves (image files, file URLs, style
// sheets) is never opened, and of the images inside them only raster images up to maxImagePixels in
// all are drawn.
class ShapePicture : public Shape
{
public:
    explicit ShapePicture(const QUuid &uuid = QUuid());
    ~ShapePicture() override;

    // Drawings are outside input (shape files, documents); larger or deeper ones are refused.
    static constexpr int maxSvgLength = 8 * 1024 * 1024;
    static constexpr int maxSvgDepth = 128;
    static constexpr int maxSvgElements = 200000;
    // Embedded images beyond this many pixels (each, and all of a drawing together) are not decoded.
    static constexpr qint64 maxImagePixels = 16 * 1024 * 1024;
    static constexpr int maxRecolouredDrawings = 4;
    // Empty when the text may be handed to the SVG renderer; otherwise why not, with the line and
    // column of an XML error.
    static QString svgProblem(const QString &svg);

    // Stores the drawing and loads the renderer; a refused drawing is kept as text but draws nothing.
    void setSvg(const QString &svg);
    // How often a drawing has been parsed for this shape.
    int drawingLoads() const { return m_loads; }
    // Long and display name, lower-cased; a drawing from a file is named after the file.
    void setDisplayNames(const QString &text);
    QString svgXmlData() const { return m_svg; }
    bool isRecolourable() const { return m_recolourable; }
    // The drawing as it is rendered, with every recolouring mark replaced by the colour; empty for a
    // refused drawing.
    QString recolouredSvg(const QColor &colour) const;

    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    void readAttributes(const QDomNode &node) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    QStringList toStringList() const override;
    void fromStringList(const QStringList &list) override;
    bool keepsAspectRatio() const override;
    double aspectRatio(const ShapeDrawData *drawData) const override;
    // Brings the idea's recoloured copy up to date, then lays the title out as every kind does.
    void applyTitleLayout(double scale, ShapeDrawData *drawData) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;

private:
    struct Recoloured
    {
        QString colour;
        QSvgRenderer *renderer;
    };
    QSvgRenderer *newRenderer(const QString &svg) const;
    // The renderer of the drawing in the colour; made when it is not among the last few.
    QSvgRenderer *recolouredRenderer(const QColor &colour) const;
    void dropRecoloured() const;

    QPointer<QSvgRenderer> m_renderer;
    QString m_svg;
    // What the renderers get: the drawing without what it must not open.
    QString m_safeSvg;
    bool m_recolourable = false;
    bool m_usable = false;
    // Tells a draw data's recoloured copy of this drawing from one of another drawing or shape.
    quint64 m_serial = 0;
    // Children of the shape, the last used first.
    mutable QVector<Recoloured> m_recoloured;
    mutable int m_loads = 0;
};

} // namespace Velto::ShapeLib
