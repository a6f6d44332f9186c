#pragma once

namespace Velto::MMView {

class CanvasStateRoot;

// What a canvas item needs of the scene that made it: the map's shared view state and clearing the
// selection. The map's scene implements it; a test can stand in with a plain scene.
class CanvasIF
{
public:
    virtual ~CanvasIF();

    // The view state the scene's items observe; null when there is none.
    virtual CanvasStateRoot *viewState() const = 0;
    // Deselects every item of the scene and every idea of the document.
    virtual void deselectAll() = 0;
};

} // namespace Velto::MMView
