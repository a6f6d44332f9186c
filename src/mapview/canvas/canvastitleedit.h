#pragma once

#include <QGraphicsProxyWidget>

class QMenu;

namespace Velto::UIUtil {
class VariantAnimation;
}

namespace Velto::ViewMan {
class TextJob;
}

namespace Velto::MMView {

// The in-place editor of an item's title, lying over the item on top of everything else. It keeps a
// readable size while the map is zoomed out and declares the editing operations the canvas items
// use; an idea's editor implements them over its embedded text widget.
//
// Editors that end editing with Return also declare the signal returnPressed(bool makeAnother), and
// with Escape the signal escapePressed().
class CanvasTitleEdit : public QGraphicsProxyWidget
{
    Q_OBJECT

public:
    explicit CanvasTitleEdit(QGraphicsItem *parent = nullptr);
    ~CanvasTitleEdit() override;

    // Below 1 the editor grows by 1/zoom over 200 ms so that its text stays readable; at 1 or more it
    // goes back to its natural size. A closed editor changes at once.
    virtual void setZoom(double zoom);
    // Deletes the editor through the event loop.
    virtual void dispose() = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Puts the text cursor at the end and gives the editor the keyboard focus.
    virtual void focusAtEnd() = 0;
    virtual void setTextFont(const QFont &font) = 0;
    virtual void setColors(
        const QColor &background, const QColor &selectionBackground, const QColor &selectionText)
        = 0;
    virtual void setBackgroundColor(const QColor &color) = 0;
    virtual void setTextColor(const QColor &color) = 0;
    virtual void setFrameStyle(int style) = 0;
    virtual void setLineWidth(int width) = 0;
    virtual void setMinimumSize(const QSizeF &size) = 0;
    virtual void setMaximumSize(const QSizeF &size) = 0;
    virtual void setMinimumWidth(int width) = 0;
    virtual void setMaximumWidth(int width) = 0;
    virtual QSizeF textSize() const = 0;
    virtual void setEditGeometry(const QRectF &rect) = 0;
    virtual void setText(const QString &text) = 0;
    // The plain text with white space simplified.
    virtual QString text() const = 0;
    virtual void setReadOnly(bool on) = 0;
    // The context menu for a point of the editor; the caller owns it.
    virtual QMenu *createContextMenu(const QPoint &pos) = 0;
    // The title's spelling and speech jobs; null when there are none.
    virtual ViewMan::TextJob *spellInterface() const { return nullptr; }
    virtual ViewMan::TextJob *speechInterface() const { return nullptr; }

    // A margin of 10 around the widget, so that a growing editor repaints cleanly.
    QRectF boundingRect() const override;
    double zoom() const { return m_zoom; }
    UIUtil::VariantAnimation *zoomAnimation() const { return m_zoomAnimation; }

signals:
    void textChanged(const QString &text);
    void launchDoAction();

protected:
    // Shows the editor's menu at the pointer without waiting for it.
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    // The wheel belongs to the view, which scrolls or zooms the map.
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private slots:
    void handleZoomAnimationChanged(const QVariant &value);

private:
    UIUtil::VariantAnimation *m_zoomAnimation = nullptr;
    double m_zoom = 1.0;
};

} // namespace Velto::MMView
