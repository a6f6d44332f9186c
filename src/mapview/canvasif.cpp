/*
 * Defines the canvas interface's virtual destructor, which has nothing to release.
 */
#include "mapview/canvasif.h"

namespace Velto::MMView {

CanvasIF::~CanvasIF() = default;

} // namespace Velto::MMView
