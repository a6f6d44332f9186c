#pragma once

namespace Velto::MMView {

class CanvasStateRoot;

// An observer of a map's shared view state: the scene's items, the grid, the graphics view and the
// view frame each register one with the root and hear every change as a bit mask. Registration
// lasts from construction (or setRoot) to destruction, so a root never calls a destroyed observer.
class CanvasState
{
public:
    explicit CanvasState(CanvasStateRoot *root = nullptr);
    CanvasState(const CanvasState &) = delete;
    CanvasState &operator=(const CanvasState &) = delete;
    virtual ~CanvasState();

    // The state mask of CanvasStateRoot (0x1 scene rectangle or offset ... 0x800 first show of a layer).
    virtual void stateChanged(int mask) = 0;
    // The interaction mode changed; mode and previous mode are read from the root.
    virtual void modeChanged() = 0;
    // The display mask of CanvasStateRoot (label switches; 0xffff for all of them).
    virtual void displayChanged(int mask) = 0;

    CanvasStateRoot *root() const { return m_root; }
    // Leaves the old root and registers with the new one; null only detaches.
    void setRoot(CanvasStateRoot *root);

private:
    friend class CanvasStateRoot;
    CanvasStateRoot *m_root = nullptr;
    // The observer's place in its root's list: a map of many items registers and leaves without
    // searching the list or keeping a table of its own.
    int m_rootSlot = -1;
};

} // namespace Velto::MMView
