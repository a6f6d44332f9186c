/*
 * Keeps a picture in an off-screen image and lets the user draw on it with the mouse. Mouse events
 * feed drawLineTo(), which paints into m_buffer and asks for a repaint; paintEvent() then copies
 * the dirty part to the widget. m_size marks how much of the buffer is picture, and m_kept how
 * much may come back after shrinking. Code that enlarges m_size calls ensureBuffer() first, so the
 * picture stays within the buffer.
 */
#include "tools/scribble/scribblecanvas.h"

#include <QImageWriter>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QSaveFile>

#include <algorithm>

namespace Velto::Scribble {

ScribbleCanvas::ScribbleCanvas(
    const QColor &penColor, int penWidth, const QColor &background, QWidget *parent, const char *name)
    : QWidget(parent)
    , m_pen(QBrush(penColor), qreal(penWidth), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)
    , m_penWidth(penWidth)
    , m_eraserWidth(penWidth)
    , m_background(background)
{
    if (name)
        setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_StaticContents);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_size = size();
    m_kept = m_size;
    ensureBuffer(m_size);
}

ScribbleCanvas::~ScribbleCanvas() = default;

void ScribbleCanvas::setPenColor(const QColor &color)
{
    m_pen.setColor(color);
}

void ScribbleCanvas::setPenWidth(int width)
{
    m_penWidth = width;
    m_pen.setWidthF(qreal(width));
}

// Both tools share one pen, so whichever width setter ran last decides the next stroke.
void ScribbleCanvas::setEraserWidth(int width)
{
    m_eraserWidth = width;
    m_pen.setWidthF(qreal(width));
}

void ScribbleCanvas::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void ScribbleCanvas::ensureBuffer(const QSize &wanted)
{
    // Each dimension grows on its own: a 300x200 buffer asked for 200x400 becomes 300x400. The 1x1
    // minimum gives QPainter a real image even for an empty widget.
    const QSize grown = m_buffer.size().expandedTo(wanted).expandedTo(QSize(1, 1));
    if (grown == m_buffer.size())
        return;
    QImage bigger(grown, QImage::Format_RGB32);
    bigger.fill(m_background);
    if (!m_buffer.isNull()) {
        QPainter painter(&bigger);
        painter.drawImage(0, 0, m_buffer);
    }
    m_buffer = bigger;
}

void ScribbleCanvas::setImage(const QImage &image)
{
    if (image.isNull() || m_size.isEmpty())
        return;
    // An 800x400 image in a 400x300 picture becomes 400x200. That is then the picture size, so a
    // second image would be fitted into 400x200 unless a resize or clearImage() comes between.
    const QImage scaled = image.scaled(m_size, Qt::KeepAspectRatio, Qt::FastTransformation);
    m_buffer.fill(m_background);
    {
        QPainter painter(&m_buffer);
        painter.drawImage(0, 0, scaled);
    }
    m_size = scaled.size();
    // Forgets the earlier extent, so resizeEvent() treats everything outside the new picture as
    // fresh room.
    m_kept = m_size;
    update();
    emit pictureChanged();
}

void ScribbleCanvas::clearImage()
{
    // Brings the picture back to the widget's size after setImage() made it smaller; an empty
    // widget keeps the old size.
    if (!size().isEmpty()) {
        m_size = size();
        ensureBuffer(m_size);
    }
    m_buffer.fill(m_background);
    m_kept = m_size;
    update();
    emit pictureChanged();
}

QImage ScribbleCanvas::image() const
{
    return m_buffer.copy(QRect(QPoint(0, 0), m_size));
}

bool ScribbleCanvas::saveImage(const QString &fileName, const QString &suffix) const
{
    const QByteArray format = suffix.toUpper().toLatin1();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
    if (!writer.write(image())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void ScribbleCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Nothing is painted yet; a click without movement draws its zero-length line on release.
        m_lastPoint = event->pos();
        m_scribbling = true;
    }
}

void ScribbleCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // The flag limits drawing to drags that began here; otherwise the line would start at an old
    // point.
    if ((event->buttons() & Qt::LeftButton) && m_scribbling)
        drawLineTo(event->pos());
}

void ScribbleCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_scribbling) {
        drawLineTo(event->pos());
        m_scribbling = false;
    }
}

void ScribbleCanvas::drawLineTo(const QPoint &end)
{
    {
        QPainter painter(&m_buffer);
        // Only the picture takes strokes; the buffer beyond it is hidden room.
        painter.setClipRect(QRect(QPoint(0, 0), m_size));
        painter.setPen(m_pen);
        painter.drawLine(m_lastPoint, end);
    }
    // The stroke is wider than the line between its points, so the repaint area grows by half the
    // pen width plus 2: width 10 gives 7.
    const int margin = int(m_pen.widthF()) / 2 + 2;
    update(QRect(m_lastPoint, end).normalized().adjusted(-margin, -margin, margin, margin));
    m_lastPoint = end;
    emit pictureChanged();
}

void ScribbleCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Source and target are the same rectangle, so nothing is scaled. Outside the picture the
    // widget's own background shows.
    const QRect dirty = event->rect().intersected(QRect(QPoint(0, 0), m_size));
    if (!dirty.isEmpty())
        painter.drawImage(dirty, m_buffer, dirty);
}

void ScribbleCanvas::resizeEvent(QResizeEvent *event)
{
    if (event->size() != m_size) {
        ensureBuffer(event->size());
        // Room beyond what the picture ever held takes the background colour of now.
        const QRect kept(QPoint(0, 0), m_kept);
        const QRect wanted(QPoint(0, 0), event->size());
        // ensureBuffer() colours only newly allocated pixels. After setImage() the buffer can
        // reach beyond m_kept in an older background colour, and that part is repainted here.
        if (!kept.contains(wanted)) {
            QPainter painter(&m_buffer);
            const QRegion fresh = QRegion(wanted).subtracted(kept);
            for (const QRect &rect : fresh)
                painter.fillRect(rect, m_background);
        }
        m_kept = m_kept.expandedTo(event->size());
        m_size = event->size();
        update();
    }
    QWidget::resizeEvent(event);
}

} // namespace Velto::Scribble
