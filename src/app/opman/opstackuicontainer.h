#pragma once

#include "document/undo/opstackcontainer.h"

#include <QPointer>

class QMenu;
class QObject;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
}

namespace Velto::OpMan {

// A view with an operation stack that also offers Undo and Redo in its own menus. It reaches the
// operation manager of its window through the window's container; once the container is gone every
// operation does nothing.
class OpStackUIContainer : public OpStackContainer
{
public:
    explicit OpStackUIContainer(QObject *container);
    ~OpStackUIContainer() override;

    // The enabled Undo and Redo entries of the window, added to a context menu of this view.
    void addUndoRedoToMenu(QMenu *menu, bool skip);
    // The enabled Undo and Redo items, added to a pie menu of this view.
    void addUndoRedoToPieMenu(UIUtil::PieMenu *menu, bool skip);
    // While the focus is in `frame` or `focusWidget`, this view's stack is the one Undo and Redo use.
    // The reported object is the view itself when it is a QObject, else the frame.
    void registerFocusWidgets(QWidget *frame, QWidget *focusWidget, bool flag);

private:
    QPointer<QObject> m_owner;
};

} // namespace Velto::OpMan
