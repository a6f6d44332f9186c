#pragma once

#include <QScrollArea>

namespace Velto::TView {

// The scroll area of the editable text view. It does not scroll by itself on the wheel: it reports the
// wheel's delta so the view can scroll smoothly, and it turns kinetic (touch) scrolling into scroll
// requests.
class TextEditScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit TextEditScrollArea(QWidget *parent = nullptr);

signals:
    void delta(int delta);
    void scrollTo(int x, int y, bool animate);

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;
};

} // namespace Velto::TView
