#pragma once

#include <functional>

namespace Velto::MMView {

// The system beep with which the map answers a request it cannot meet (no room for another idea).
void canvasBeep();
// Replaces the beep, for a test that counts it; a null function brings back the system beep.
void setCanvasBeepHook(std::function<void()> hook);

} // namespace Velto::MMView
