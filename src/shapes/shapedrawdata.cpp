/*
 * Holds what differs between drawings of one shape and turns it into the fonts, brush, pens and
 * alignment used for painting. Setters raise a look, text or geometry flag, which stays up until
 * clearChanged. Fonts and colours sit together in a shared record found by its inputs, so changing
 * one means copying the inputs, altering the copy and taking the record that matches. The matrix
 * and the picture take memory of their own only when they need it. The menu swatches at the end
 * are drawn on their own pixmaps, the fill swatch with the same brush code as the shapes.
 */
#include "shapes/shapedrawdata.h"

#include "foundation/kernel/enums.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace Velto::ShapeLib {

namespace {

using Velto::Global::Enums;

// Formats that greyedImage cannot handle fall back to a solid dark grey rectangle of the same
// size, so a non-null picture still has a shadow.
QImage greyed(const QImage &image)
{
    if (image.isNull())
        return QImage();
    const QImage grey = greyedImage(image);
    if (!grey.isNull())
        return grey;
    QPixmap rect(image.size());
    rect.fill(Qt::darkGray);
    return rect.toImage();
}

QPen solidPen(const QColor &colour, double width)
{
    return QPen(QBrush(colour, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// A negative size is clamped to zero and gives a null pixmap, which cannot be painted on; the
// swatch functions return before they open a painter on it. The fill is needed because a new
// pixmap's pixels are undefined.
QPixmap emptySwatch(int size)
{
    QPixmap pixmap(std::max(size, 0), std::max(size, 0));
    pixmap.fill(QColor(255, 255, 255, 0));
    return pixmap;
}

// A font sized in pixels reports a point size of -1, so its product is negative and the pixel
// branch takes over: 16 pixels at zoom 0.5 become 8. A result under one pixel, such as 16 at 0.01,
// leaves the base size as it was.
QFont zoomedFont(const QFont &base, double zoom)
{
    QFont scaled = base;
    float p = float(base.pointSizeF());
    p = float(p * zoom);
    // Point sizes must be positive; a pixel-sized base font is scaled by its pixels instead.
    if (p > 0 && std::isfinite(p)) {
        scaled.setPointSizeF(p);
    } else if (base.pixelSize() > 0) {
        const double pixels = base.pixelSize() * zoom;
        if (pixels >= 1 && pixels < 1e6)
            scaled.setPixelSize(int(pixels));
    }
    return scaled;
}

QFont scaledFont(const QFont &font, double scale)
{
    QFont scaled = font;
    const double size = font.pointSizeF() * scale;
    // A font size must be positive; a pixel-sized font or a zero scale keeps the base size.
    if (size > 0)
        scaled.setPointSizeF(size);
    return scaled;
}

} // namespace

// The scaled font is built from the font member, not from the given font, so zoom and scale
// multiply: 10 points at zoom 2 and scale 0.5 give a font of 20 and a scaled font of 10. This
// relies on font being declared before scaledFont. The ShapeLib qualifier is needed because the
// member hides the function of the same name.
ShapeDrawData::LookRecord::LookRecord(const LookInputs &given)
    : inputs(given)
    , font(given.zoom != 0 ? zoomedFont(given.font, given.zoom) : given.font)
    , scaledFont(given.sized ? ShapeLib::scaledFont(font, given.scale) : font)
{ }

// Every input that shapes the record has to be added here. A field left out would let two
// different looks share one record, and one of them would be drawn with the other's values.
UIUtil::RecordKey ShapeDrawData::LookInputs::key() const
{
    UIUtil::RecordKey key;
    key.addFont(font);
    key.add(zoom);
    key.add(scale);
    key.add(sized);
    key.addColor(fillColor);
    key.addColor(lineColor);
    return key;
}

int ShapeDrawData::heldLookCount()
{
    return LookRef::heldCount();
}

void ShapeDrawData::setLook(const LookInputs &inputs)
{
    m_look = LookRef(inputs);
}

const QMatrix &DrawMatrix::identity()
{
    static const QMatrix matrix;
    return matrix;
}

// One static object, so that isHeld can tell a shared matrix from an owned one by its address
// alone.
const QMatrix &DrawMatrix::usual()
{
    static const QMatrix matrix(100, 0, 0, 100, 0, 0);
    return matrix;
}

// Keeps the rule that an owned matrix never equals one of the two shared ones. Assigning scale 100
// therefore frees an owned matrix and points at the shared one, while assigning scale 50
// allocates, or overwrites the matrix already owned.
DrawMatrix &DrawMatrix::operator=(const QMatrix &matrix)
{
    // Besides saving work, this keeps release() from deleting the very matrix that the argument
    // refers to.
    if (&matrix == m_matrix)
        return *this;
    if (matrix == identity() || matrix == usual()) {
        release();
        m_matrix = matrix == identity() ? &identity() : &usual();
    } else if (isHeld()) {
        *const_cast<QMatrix *>(m_matrix) = matrix;
    } else {
        m_matrix = new QMatrix(matrix);
    }
    return *this;
}

// Falls back to the identity so that m_matrix is never null or dangling, which value() and the
// accessors rely on.
void DrawMatrix::release()
{
    if (isHeld())
        delete m_matrix;
    m_matrix = &identity();
}

ShapeDrawData::ShapeDrawData()
    : m_look(LookInputs())
{ }

// For a font sized in pixels pointSize() is -1, and that is what baseFontSize then holds.
ShapeDrawData::ShapeDrawData(
    const QMatrix &matrix, const QString &text, const QFont &font, const int &titleLocation)
    : matrix(matrix)
    , text(text)
    , titleLocation(titleLocation)
    , baseFontSize(font.pointSize())
    , m_look(LookInputs { font })
{ }

// The three change flags are left out of the list on purpose: their default initialisers set them
// to true. A new member has to be added both here and in the assignment operator.
ShapeDrawData::ShapeDrawData(const ShapeDrawData &other)
    : matrix(other.matrix)
    , text(other.text)
    , titleLocation(other.titleLocation)
    , fillStyle(other.fillStyle)
    , totalSize(other.totalSize)
    , shapeSize(other.shapeSize)
    , centre(other.centre)
    , values(other.values)
    , baseFontSize(other.baseFontSize)
    , m_look(other.m_look)
    , m_image(other.m_image ? std::make_unique<ImageData>(*other.m_image) : nullptr)
{ }

// Unlike the copy constructor, assignment takes over the other object's change flags as they are.
ShapeDrawData &ShapeDrawData::operator=(const ShapeDrawData &other)
{
    if (this == &other)
        return *this;
    matrix = other.matrix;
    text = other.text;
    titleLocation = other.titleLocation;
    fillStyle = other.fillStyle;
    totalSize = other.totalSize;
    shapeSize = other.shapeSize;
    centre = other.centre;
    values = other.values;
    baseFontSize = other.baseFontSize;
    lookChanged = other.lookChanged;
    textChanged = other.textChanged;
    geometryChanged = other.geometryChanged;
    m_look = other.m_look;
    m_image = other.m_image ? std::make_unique<ImageData>(*other.m_image) : nullptr;
    return *this;
}

ShapeDrawData::~ShapeDrawData() = default;

void ShapeDrawData::setMatrix(const QMatrix &m)
{
    if (m == matrix)
        return;
    matrix = m;
    geometryChanged = true;
}

void ShapeDrawData::setText(const QString &t)
{
    if (t == text)
        return;
    text = t;
    textChanged = true;
}

// The comparison is with the font now drawn, which may be a zoomed one. Zoom 0 marks the new font
// as used exactly as given.
void ShapeDrawData::setFont(const QFont &f)
{
    if (f == font())
        return;
    LookInputs inputs = lookInputs();
    inputs.font = f;
    inputs.zoom = 0;
    inputs.sized = true;
    setLook(inputs);
    textChanged = true;
}

void ShapeDrawData::setZoomedFont(const QFont &base, double zoom)
{
    LookInputs inputs = lookInputs();
    inputs.font = base;
    inputs.zoom = zoom;
    inputs.sized = true;
    // The record is fetched before the comparison because the zoomed font exists only inside it.
    LookRef look(inputs);
    // A font that draws the same keeps the title's layout.
    if (look->font == font())
        return;
    m_look = look;
    textChanged = true;
}

void ShapeDrawData::setTitleLocation(int location)
{
    if (location == titleLocation)
        return;
    titleLocation = location;
    textChanged = true;
}

void ShapeDrawData::setFillStyle(int style)
{
    if (style == fillStyle)
        return;
    fillStyle = style;
    lookChanged = true;
}

void ShapeDrawData::setSize(const QSizeF &size)
{
    if (size == totalSize)
        return;
    totalSize = size;
    geometryChanged = true;
}

void ShapeDrawData::setShapeSize(const QSizeF &size)
{
    if (size == shapeSize)
        return;
    shapeSize = size;
    geometryChanged = true;
}

void ShapeDrawData::setCentre(const QPointF &c)
{
    if (c == centre)
        return;
    centre = c;
    geometryChanged = true;
}

void ShapeDrawData::setFillColor(const QColor &color)
{
    setColors(color, lineColor());
}

void ShapeDrawData::setLineColor(const QColor &color)
{
    setColors(fillColor(), color);
}

// Fonts and colours share a record, so new colours lead to another record with the same font
// inputs. Both single-colour setters pass through here, each handing on the other colour
// unchanged.
void ShapeDrawData::setColors(const QColor &fill, const QColor &line)
{
    if (fill == fillColor() && line == lineColor())
        return;
    LookInputs inputs = lookInputs();
    inputs.fillColor = fill;
    inputs.lineColor = line;
    setLook(inputs);
    lookChanged = true;
}

// Makes the picture data on first use. The setters check for an empty change first, so clearing a
// picture that was never there allocates nothing.
ShapeDrawData::ImageData &ShapeDrawData::imageData()
{
    if (!m_image)
        m_image = std::make_unique<ImageData>();
    return *m_image;
}

// Dropping the pointer to the shadow leaves it intact for copies that still share it; the next
// greyImage() makes one for the new picture.
void ShapeDrawData::setImage(const QImage &img)
{
    if (img.isNull() && !m_image)
        return;
    ImageData &data = imageData();
    data.image = img;
    data.greyImage.reset();
    data.pendingSize = QSize();
}

// Pixels already held are dropped, because imageSize() prefers a real picture to the pending size.
void ShapeDrawData::setPendingImage(const QSize &size)
{
    if (!size.isValid() && !m_image)
        return;
    ImageData &data = imageData();
    data.image = QImage();
    data.greyImage.reset();
    data.pendingSize = size;
}

// Gives the accessors that return a reference something lasting to refer to when there is no
// picture.
static const QImage &noImage()
{
    static const QImage none;
    return none;
}

const QImage &ShapeDrawData::image() const
{
    return m_image ? m_image->image : noImage();
}

QSize ShapeDrawData::imageSize() const
{
    if (!m_image)
        return QSize();
    return m_image->image.isNull() ? m_image->pendingSize : m_image->image.size();
}

// Can fill the cache although it is const, since only the object behind the pointer changes. The
// reference stays good until the picture is replaced or this object goes away.
const QImage &ShapeDrawData::greyImage() const
{
    if (!m_image || m_image->image.isNull())
        return noImage();
    if (!m_image->greyImage)
        m_image->greyImage = std::make_shared<const QImage>(greyed(m_image->image));
    return *m_image->greyImage;
}

void ShapeDrawData::clearChanged()
{
    lookChanged = false;
    textChanged = false;
    geometryChanged = false;
}

void ShapeDrawData::setBaseFontSize(int size)
{
    baseFontSize = size;
}

// Only the scaled font follows the scale; font() keeps its size. Setting sized makes the record
// derive the scaled font instead of repeating the font.
void ShapeDrawData::setScale(double s)
{
    if (s == scale())
        return;
    LookInputs inputs = lookInputs();
    inputs.scale = s;
    inputs.sized = true;
    setLook(inputs);
    textChanged = true;
}

void ShapeDrawData::clearValues()
{
    values.resize(0);
    lookChanged = true;
}

bool ShapeDrawData::hasValue(int index) const
{
    return index >= 0 && index < values.size();
}

// Gaps are filled with null variants: setting index 3 on an empty list makes four entries, and
// hasValue() is then true for 0 to 2 as well. A negative index is ignored.
void ShapeDrawData::setValue(int index, const QVariant &v)
{
    if (index < 0)
        return;
    while (values.size() <= index)
        values.append(QVariant());
    values[index] = v;
}

QVariant ShapeDrawData::value(int index) const
{
    if (index < 0 || index >= values.size())
        return QVariant();
    return values.at(index);
}

// A style that matches none of the cases stays a solid fill. Gradients are placed for a shape
// centred on the origin, so they depend on totalSize and a resized shape needs a new brush.
QBrush ShapeDrawData::brush() const
{
    QBrush result(fillColor(), Qt::SolidPattern);
    if (fillStyle >= 0 && fillStyle <= Enums::FillDiagonalCross) {
        // Solid, the seven dense patterns and the six line patterns have the same order as the toolkit's
        // styles, one place further on.
        result.setStyle(static_cast<Qt::BrushStyle>(fillStyle + 1));
    } else if (fillStyle == Enums::FillNone) {
        result.setStyle(Qt::NoBrush);
    } else if (fillStyle == Enums::FillLinearGradient || fillStyle == Enums::FillRadialGradient) {
        const double w = totalSize.width();
        const double h = totalSize.height();
        QGradientStops stops { { 0.0, fillColor().lighter(150) }, { 1.0, fillColor().darker(200) } };
        if (fillStyle == Enums::FillLinearGradient) {
            QLinearGradient gradient(-w / 4, -h / 4, w / 4, h / 4);
            gradient.setStops(stops);
            result = QBrush(gradient);
        } else {
            // The radius is the full diagonal, measured from a point up and left of the centre.
            // For 30 by 40 it is 50 around (-7.5, -10), while the farthest corner lies 37.5 away,
            // so the darkest stop is not reached inside the rectangle.
            QRadialGradient gradient(QPointF(-w / 4, -h / 4), std::sqrt(w * w + h * h));
            gradient.setStops(stops);
            result = QBrush(gradient);
        }
    }
    return result;
}

QPen ShapeDrawData::outlinePen() const
{
    // Filled shapes are drawn without an outline; an unfilled one would otherwise be invisible.
    if (fillStyle == Enums::FillNone)
        return solidPen(lineColor(), 2.0);
    return QPen(Qt::NoPen);
}

QPen ShapeDrawData::textPen() const
{
    return solidPen(lineColor(), 1.0);
}

// The title is laid out in the rectangle of the total size, so a title underneath is pushed to its
// bottom edge and one above to its top edge. Any other place is centred.
int ShapeDrawData::titleAlignment() const
{
    switch (titleLocation) {
    case Enums::TitleUnderneath:
        return Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;
    case Enums::TitleAbove:
        return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    default:
        return Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
    }
}

QImage greyedImage(const QImage &image)
{
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return QImage();
    QImage grey = image.copy();
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const quint32 p = line[x];
            // Alpha is the top byte, so comparing whole pixels compares alpha first. Alpha above
            // 0x80 becomes half-transparent grey, lower alpha is kept with the colour made grey
            // (0x40123456 gives 0x40808080), and fully transparent pixels stay as they are.
            if (p > 0x80FFFFFFu)
                line[x] = 0x80808080u;
            else if (p > 0x00FFFFFFu)
                line[x] = (p & 0xFF000000u) | 0x808080u;
        }
    }
    return grey;
}

QPixmap colourBarPixmap(int size, const QColor &colour, int divisor)
{
    QPixmap pixmap = emptySwatch(size);
    if (size <= 0)
        return pixmap;
    // Keeps the divisions below from dividing by zero; a divisor of 1 gives the tallest bar.
    divisor = std::max(divisor, 1);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    // Both corners are inclusive. Size 16 with divisor 2 gives (4, 6) to (12, 10), a bar 9 pixels
    // wide and 5 high; a large divisor still leaves one row.
    const QPoint from(size / 4, size / 2 - size / (4 * divisor));
    const QPoint to(3 * size / 4, size / 2 + size / (4 * divisor));
    painter.fillRect(QRect(from, to), QBrush(colour, Qt::SolidPattern));
    return pixmap;
}

QPixmap fillStylePixmap(int size, int fillStyle, const QColor &colour)
{
    QPixmap pixmap = emptySwatch(size);
    if (size <= 0 || fillStyle < 0)
        return pixmap;
    ShapeDrawData data;
    data.setFillStyle(fillStyle);
    data.setFillColor(colour);
    // The gradients end at a quarter of the total size, so doubling it puts the end of the linear
    // one at the swatch's centre: for size 16 it runs from (-8, -8) to (8, 8).
    data.setSize(QSizeF(2 * size, 2 * size));
    QPainter painter(&pixmap);
    painter.setBrush(data.brush());
    painter.setPen(QPen(Qt::black));
    const QPoint from(size / 4, size / 2 - size / 4);
    const QPoint to(3 * size / 4, size / 4 + size / 2);
    // A stroked rectangle covers one pixel more than its size; this keeps both corners inclusive.
    painter.drawRect(QRect(from.x(), from.y(), to.x() - from.x(), to.y() - from.y()));
    return pixmap;
}

QPixmap lineWidthPixmap(int size, int width)
{
    QPixmap pixmap = emptySwatch(size);
    if (size <= 0 || width < 0)
        return pixmap;
    QPainter painter(&pixmap);
    // The width is capped at the swatch's size. A width of 0 still shows, as Qt draws such a pen
    // one pixel wide.
    painter.setPen(solidPen(Qt::black, std::min(width, size)));
    painter.drawLine(QPoint(0, size / 2), QPoint(3 * size / 4, size / 2));
    return pixmap;
}

} // namespace Velto::ShapeLib
