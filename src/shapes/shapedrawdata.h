#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMatrix>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVector>

#include "foundation/gui/sharedrecord.h"

#include <memory>

class QBrush;
class QPen;
class QPixmap;

namespace Velto::ShapeLib {

// The matrix of a drawing, held only when it is neither the identity nor the usual 100-scale one that
// nearly every idea of a map keeps: every idea item holds draw data. Reads as a QMatrix.
class DrawMatrix
{
public:
    DrawMatrix() = default;
    DrawMatrix(const QMatrix &matrix) { *this = matrix; }
    DrawMatrix(const DrawMatrix &other) { *this = other.value(); }
    DrawMatrix &operator=(const DrawMatrix &other) { return *this = other.value(); }
    DrawMatrix &operator=(const QMatrix &matrix);
    ~DrawMatrix() { release(); }

    const QMatrix &value() const { return *m_matrix; }
    operator const QMatrix &() const { return *m_matrix; }
    bool operator==(const QMatrix &matrix) const { return *m_matrix == matrix; }
    bool operator!=(const QMatrix &matrix) const { return *m_matrix != matrix; }
    // Whether the matrix is held apart (for tests).
    bool isHeld() const { return m_matrix != &identity() && m_matrix != &usual(); }

    qreal m11() const { return m_matrix->m11(); }
    qreal m12() const { return m_matrix->m12(); }
    qreal m21() const { return m_matrix->m21(); }
    qreal m22() const { return m_matrix->m22(); }
    qreal dx() const { return m_matrix->dx(); }
    qreal dy() const { return m_matrix->dy(); }
    bool isIdentity() const { return m_matrix->isIdentity(); }
    QMatrix inverted() const { return m_matrix->inverted(); }
    template <class T> auto map(const T &value) const { return m_matrix->map(value); }
    QRectF mapRect(const QRectF &rect) const { return m_matrix->mapRect(rect); }

    static const QMatrix &identity();
    static const QMatrix &usual();

private:
    void release();

    // One of the two shared matrices, or one of this object's own.
    const QMatrix *m_matrix = &identity();
};

// Everything that varies between two drawings of one shared shape: placement, colours, title, image
// and extra values. The change flags tell the owner what it has to redo; setters compare first so that
// unchanged values leave the flags alone.
class ShapeDrawData
{
public:
    ShapeDrawData();
    ShapeDrawData(const QMatrix &matrix, const QString &text, const QFont &font, const int &titleLocation);
    // A copy starts with every change flag set, so its first use redoes everything.
    ShapeDrawData(const ShapeDrawData &other);
    ShapeDrawData &operator=(const ShapeDrawData &other);
    virtual ~ShapeDrawData();

    virtual void setMatrix(const QMatrix &matrix);
    virtual void setText(const QString &text);
    virtual void setFont(const QFont &font);
    virtual void setTitleLocation(int titleLocation);
    virtual void setFillStyle(int fillStyle);
    virtual void setSize(const QSizeF &size);
    virtual void setShapeSize(const QSizeF &size);
    virtual void setCentre(const QPointF &centre);
    virtual void setFillColor(const QColor &color);
    virtual void setLineColor(const QColor &color);
    // Both colours in one change: the shared look is found once instead of once per colour (a fade of
    // thousands of new ideas sets both for each of them at every step).
    void setColors(const QColor &fill, const QColor &line);
    virtual void setImage(const QImage &image);
    // No pixels yet, only the size the picture will have: it lays the shape out until setImage().
    void setPendingImage(const QSize &size);
    // The picture's size: its pixels', or the pending one.
    QSize imageSize() const;
    virtual void clearChanged();
    virtual void setBaseFontSize(int pointSize);
    virtual void setScale(double scale);
    virtual void clearValues();
    virtual bool hasValue(int index) const;
    virtual void setValue(int index, const QVariant &value);

    QVariant value(int index) const;

    QBrush brush() const;
    QPen outlinePen() const;
    QPen textPen() const;
    int titleAlignment() const;

    // The title font, given or sized for the zoom, and that font sized for the font scale.
    const QFont &font() const { return m_look->font; }
    const QFont &scaledFont() const { return m_look->scaledFont; }
    const QColor &fillColor() const { return m_look->inputs.fillColor; }
    const QColor &lineColor() const { return m_look->inputs.lineColor; }
    double scale() const { return m_look->inputs.scale; }
    const QImage &image() const;
    // Whether the two draw with one record of fonts and colours (for tests).
    bool sharesLookWith(const ShapeDrawData &other) const { return m_look.sharesWith(other.m_look); }
    // The number of different looks held (for tests).
    static int heldLookCount();

    // The image's shadow. Made when first asked for: only a tilted view draws shadows, and an image
    // idea's shadow is as large as its picture.
    const QImage &greyImage() const;

    DrawMatrix matrix;
    // Worked out when asked: every idea of a map holds draw data, and only outline crossings need it.
    QMatrix inverseMatrix() const { return matrix.inverted(); }
    QString text;
    // The narrow fields sit in pairs: every idea on a map holds draw data.
    qint32 titleLocation = 0;
    qint32 fillStyle = 0;
    QSizeF totalSize = QSizeF(0, 0);
    QSizeF shapeSize = QSizeF(0, 0);
    QPointF centre;
    QVector<QVariant> values;
    // The point size the title font does not shrink below: the style's default for the idea's kind.
    qint32 baseFontSize = 12;
    bool lookChanged = true;
    bool textChanged = true;
    bool geometryChanged = true;

protected:
    // The title font becomes the base font sized for the zoom; items of one base font and zoom share it.
    void setZoomedFont(const QFont &base, double zoom);

private:
    // Fonts and colours held once for every draw data that has the same: the ideas of a map mostly
    // draw their style's, and each sized copy of a font holds its own private data. The inputs decide
    // the record, to the bit; the fonts are made from them once.
    struct LookInputs
    {
        QFont font;
        // Zero when the font is used as given, else the zoom that sizes it.
        double zoom = 0;
        double scale = 1.0;
        // Whether the scaled font is the font sized by the scale, or the font as it is.
        bool sized = false;
        QColor fillColor = QColor(Qt::lightGray);
        QColor lineColor = QColor(Qt::black);

        UIUtil::RecordKey key() const;
    };
    struct LookRecord
    {
        using Inputs = LookInputs;
        explicit LookRecord(const LookInputs &given);
        LookInputs inputs;
        QFont font;
        QFont scaledFont;
    };
    using LookRef = UIUtil::SharedRecord<LookRecord>;
    // Holds the record of these inputs, made if no one holds it yet.
    void setLook(const LookInputs &inputs);
    LookInputs lookInputs() const { return m_look->inputs; }

    // The picture, its shadow and its pending size: made on first use, as most ideas have no picture.
    struct ImageData
    {
        QImage image;
        // Null until made; a copy shares it, and a new image drops it instead of changing it.
        std::shared_ptr<const QImage> greyImage;
        QSize pendingSize;
    };
    ImageData &imageData();

    LookRef m_look;
    std::unique_ptr<ImageData> m_image;
};

// The shadow of an image: a half-transparent grey of the image's opaque parts. Only 32-bit ARGB images
// (plain or premultiplied) can be greyed; any other format gives a null image.
QImage greyedImage(const QImage &image);

// Swatches of the colour, fill-style and line-width menus: size by size pixmaps on a transparent
// background.
QPixmap colourBarPixmap(int size, const QColor &colour, int divisor);
QPixmap fillStylePixmap(int size, int fillStyle, const QColor &colour);
QPixmap lineWidthPixmap(int size, int width);

} // namespace Velto::ShapeLib
