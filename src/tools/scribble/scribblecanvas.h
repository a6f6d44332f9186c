#pragma once

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QWidget>

namespace Velto::Scribble {

// The paint window's surface: freehand strokes with one pen while the left button is held, straight
// segments between successive mouse positions. The window sets the pen's colour and width for the
// active tool (pencil or eraser).
//
// The picture is the top-left part of a buffer that only grows: a resize never rescales it, new room
// takes the background colour, and what a smaller canvas hides comes back when it grows again.
class ScribbleCanvas : public QWidget
{
    Q_OBJECT

public:
    ScribbleCanvas(const QColor &penColor, int penWidth, const QColor &background, QWidget *parent = nullptr,
        const char *name = nullptr);
    ~ScribbleCanvas() override;

    void setPenColor(const QColor &color);
    QColor penColor() const { return m_pen.color(); }
    // Each sets the tool's width and gives it to the pen.
    void setPenWidth(int width);
    void setEraserWidth(int width);
    int penWidth() const { return m_penWidth; }
    int eraserWidth() const { return m_eraserWidth; }
    // The width of the pen in use.
    int currentWidth() const { return int(m_pen.widthF()); }

    // Used by clearing and by new room; the pixels already painted keep their colour.
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }

    // Shows `image` scaled to fit the current picture, aspect kept, at the top left; the picture then
    // has the scaled size until the canvas is resized.
    void setImage(const QImage &image);
    // The whole buffer in the background colour.
    void clearImage();
    // A copy of the picture.
    QImage image() const;
    QSize pictureSize() const { return m_size; }
    // Writes the picture in the format named by the suffix ("png", "jpg", ...); false on failure.
    // The file is replaced only once the new one was written whole.
    bool saveImage(const QString &fileName, const QString &suffix) const;

signals:
    // A stroke, a clear or a new picture changed what is shown.
    void pictureChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawLineTo(const QPoint &end);
    // Grows the buffer to hold `size`, new room in the background colour.
    void ensureBuffer(const QSize &size);

    QPen m_pen;
    int m_penWidth;
    int m_eraserWidth;
    QPoint m_lastPoint;
    QColor m_background;
    bool m_scribbling = false;
    QImage m_buffer;
    // The picture's size, and the part of the buffer that has held picture since the last new one.
    QSize m_size;
    QSize m_kept;
};

} // namespace Velto::Scribble
