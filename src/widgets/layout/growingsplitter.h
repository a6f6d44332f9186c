#pragma once

#include <QSplitter>
#include <QSplitterHandle>

namespace Velto::UIUtil {

// The handle of a GrowingSplitter: it follows the mouse only while the left button is held, so that
// a pointer merely passing over it never moves it.
class GrowingSplitterHandle : public QSplitterHandle
{
    Q_OBJECT

public:
    GrowingSplitterHandle(Qt::Orientation orientation, QSplitter *parent);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

// The splitter that stacks the per-idea editors of the editable text view inside a scroll area.
class GrowingSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit GrowingSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSplitterHandle *createHandle() override;
};

} // namespace Velto::UIUtil
