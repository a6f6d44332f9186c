#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QPoint;
class QRect;
class QVariant;

namespace Velto::UIUtil {

class VariantAnimation;

// Scrolls a scroll area smoothly: every scroll request animates the scroll position over one second.
// A request while the area still moves continues from where it has got to, decelerating, so repeated
// key presses feel like one movement. Does nothing once the area is gone.
class SmoothScrollAreaAnimation : public QObject
{
    Q_OBJECT

public:
    SmoothScrollAreaAnimation(QAbstractScrollArea *area, QObject *parent = nullptr);

    // Scrolls so that the rectangle (viewport content coordinates) is in view, with margins kept
    // inside the viewport when asked (at most half the viewport); without margins its top-left corner
    // becomes the scroll position. Nothing starts when the area need not move.
    void ensureVisible(const QRect &rect, bool withMargins, int xmargin, int ymargin);
    // The same for the 1 x 1 rectangle at (x, y).
    void ensureVisible(int x, int y, bool withMargins, int xmargin, int ymargin);

    VariantAnimation *animation() const { return m_animation; }

public slots:
    // By a fraction of the vertical page step, truncated to whole pixels.
    void scrollDown(double fraction);
    void scrollUp(double fraction);
    void scrollPageDown();
    void scrollPageUp();
    void scrollPageLeft();
    void scrollPageRight();
    // By dx horizontal and dy vertical page steps.
    void scrollPage(int dx, int dy);
    void scrollBy(int dx, int dy, bool animate);
    void scrollBy(int dx, int dy);
    void scrollTo(int x, int y, bool animate);
    void scrollTo(int x, int y);
    void handleVariantAnimationValueChanged(const QVariant &value);

private:
    QPoint currentPosition() const;
    QPoint pageSize() const;
    void setPosition(const QPoint &position);

    QPointer<QAbstractScrollArea> m_area;
    VariantAnimation *m_animation;
};

} // namespace Velto::UIUtil
