#pragma once

#include <QAbstractSlider>

namespace Velto::UIUtil {

// A slider drawn as a wheel seen edge-on: its bands turn as the value changes, and dragging the wheel
// turns it by the angle under the pointer. The camera tools tilt and rotate the idea map with it (in
// hundredths of a degree); the rotation wheel wraps around from one end of its range to the other.
class ThumbWheel : public QAbstractSlider
{
    Q_OBJECT

public:
    ThumbWheel(QWidget *parent, int minimum, int maximum);
    ~ThumbWheel() override;

    // 1 horizontal, 2 vertical (Qt::Orientation); vertical after construction.
    virtual void setOrientation(int orientation);
    virtual void setTracking(bool tracking);
    // How far the wheel turns for the whole range: with 1 the visible half covers half the range.
    virtual void setRotationRatio(double ratio);
    double rotationRatio() const { return m_rotationRatio; }

    // Values past one end continue from the other end (one step past the maximum is one step past
    // the minimum); without it values are clamped to the range.
    void setWrapsAround(bool wraps) { m_wrapsAround = wraps; }
    bool wrapsAround() const { return m_wrapsAround; }

public slots:
    // Truncated to an integer.
    virtual void setValue(double value);
    virtual void setValue(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The value under a pointer position along the wheel's axis.
    int valueAt(const QPoint &position) const;
    // Turns the wheel by the movement of the pointer since the last press or move.
    void followPointer(const QPoint &position);
    // Sets value() + delta, computed without overflow.
    void stepBy(qint64 delta);

    double m_rotationRatio = 1.0;
    int m_lastPosValue = -1;
    bool m_wrapsAround = false;
    bool m_tracking = true;
    bool m_dragging = false;
};

} // namespace Velto::UIUtil
