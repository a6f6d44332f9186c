/*
 * Binds an observer's registration to its lifetime through setRoot.
 */
#include "mapview/canvas/canvasstate.h"

#include "mapview/canvas/canvasstateroot.h"

namespace Velto::MMView {

CanvasState::CanvasState(CanvasStateRoot *root)
{
    setRoot(root);
}

CanvasState::~CanvasState()
{
    setRoot(nullptr);
}

void CanvasState::setRoot(CanvasStateRoot *root)
{
    if (root == m_root)
        return;
    // registerObserver leaves the old root itself; with a null root, m_root is known to be set.
    if (root)
        root->registerObserver(this);
    else
        m_root->unregisterObserver(this);
}

} // namespace Velto::MMView
