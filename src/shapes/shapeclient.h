#pragma once

#include "foundation/gui/sharedrecord.h"
#include "shapes/shapedrawdata.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

namespace Velto::ShapeLib {

class LaidOutTitle;
class Shape;

// The draw data of one drawn idea, bound to the shape that draws it: zoom, title font, title layout,
// painting of shape, title and selection or highlight frame, and where links meet the idea. The
// canvas's idea item derives from it. The shape belongs to the registry or a document; the client
// only watches it, and deletes nothing but a placeholder of its own making.
class ShapeClient : public ShapeDrawData
{
public:
    // Without a shape the client draws an image placeholder that it owns.
    ShapeClient(Shape *shape, const QMatrix &matrix, const double &zoom, const QString &title,
        const QFont &font, const int &titleLocation);
    ~ShapeClient() override;

    using ShapeDrawData::setFont;
    using ShapeDrawData::setText;
    using ShapeDrawData::setTitleLocation;

    void setMatrix(const QMatrix &matrix) override;
    void setFillColor(const QColor &color) override;
    // Relayout fits the shape to the title first; the layout is brought up to date in any case.
    virtual void setText(const QString &title, bool relayout);
    virtual void setFont(const QFont &font, bool relayout);
    virtual void setTitleLocation(int location, bool relayout);
    // The shape's 128 by 128 preview; null without a shape.
    virtual QImage previewImage();

    Shape *shape() const { return m_shape.data(); }
    bool ownsShape() const { return m_ownsShape; }
    double zoom() const { return m_zoom; }
    QFont baseFont() const { return m_baseFont->inputs.font; }
    bool passThrough() const { return m_passThrough; }
    void setPassThrough(bool passThrough) { m_passThrough = passThrough; }

    // A zoom that is not positive and finite is ignored.
    void setZoom(const double &zoom);
    void setShape(Shape *shape);
    void updateLayout();
    // Scales the matrix in steps of a tenth: down while the title still fits, up until it does.
    void fitToTitle();
    // Whether the title fits the shape at the matrix's own size; false without a shape.
    bool fitsTitleAtUnitScale();
    // Shape, title (unless invisible) and, when selected, the selection frame or, with highlight, the
    // presentation highlight frame. The caller has set the pen and brush from this draw data.
    void paint(QPainter *painter, bool selected, bool highlight, double flatten, int canvasFlag);
    // The three parts of paint, in its order, for a caller that keeps what one of them draws.
    void paintShape(QPainter *painter, bool selected, double flatten, int canvasFlag);
    // The title is laid out once for its text, font, place and the painter's device and direction, and
    // drawn from that layout until one of them changes.
    void paintTitle(QPainter *painter);
    void paintSelectionFrame(QPainter *painter, bool selected, bool highlight);
    // The total size centred on the origin.
    QRectF titleRect() const;
    bool outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, QPointF *crossing);

    void setSelectedItemColor(const QColor &color);
    void setSelectedItemLineWidth(int width);
    void setPresentationHighlightColor(const QColor &color);
    void setPresentationHighlightLineWidth(int width);
    int selectedItemLineWidth() const { return m_frameLook->selectedWidth; }
    int presentationHighlightLineWidth() const { return m_frameLook->highlightWidth; }
    // Whether the two keep one record of their base font (for tests).
    bool sharesBaseFontWith(const ShapeClient &other) const
    {
        return m_baseFont.sharesWith(other.m_baseFont);
    }

private:
    ShapeClient(const ShapeClient &) = delete;
    ShapeClient &operator=(const ShapeClient &) = delete;
    void releaseOwnedShape();

    double m_zoom;
    QPointer<Shape> m_shape;
    bool m_ownsShape = false;
    bool m_passThrough = false;
    // The font before the zoom, shared: the ideas of a map mostly have their style's.
    struct BaseFontInputs
    {
        QFont font;
        UIUtil::RecordKey key() const;
    };
    struct BaseFont
    {
        using Inputs = BaseFontInputs;
        explicit BaseFont(const Inputs &given)
            : inputs(given)
        { }
        Inputs inputs;
    };
    UIUtil::SharedRecord<BaseFont> m_baseFont;
    // The frames' colours and widths, shared: every idea of a map has its style's.
    struct FrameLook
    {
        QColor selectedColor;
        int selectedWidth = 1;
        QColor highlightColor;
        int highlightWidth = 1;
    };
    static const FrameLook *frameLook(const FrameLook &look);
    template <class T> void setFrameLook(T FrameLook::*field, const T &value);
    const FrameLook *m_frameLook;
    // The title as last laid out, with what it was laid out for: made when the title is first painted,
    // which many ideas of a large map never are.
    struct TitleKey
    {
        QString text;
        QFont font;
        QRectF rect;
        const Shape *shape = nullptr;
        int location = 0;
        int dpi = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
    };
    struct LaidOutTitleEntry;
    std::unique_ptr<LaidOutTitleEntry> m_title;
};

} // namespace Velto::ShapeLib
