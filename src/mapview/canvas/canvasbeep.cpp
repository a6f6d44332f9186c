/*
 * Sounds the system beep, unless setCanvasBeepHook has stored a function in the shared static
 * hook, which canvasBeep then calls instead.
 */
#include "mapview/canvas/canvasbeep.h"

#include <QApplication>

namespace Velto::MMView {

namespace {

std::function<void()> &canvasBeepHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void canvasBeep()
{
    if (canvasBeepHook())
        canvasBeepHook()();
    else
        QApplication::beep();
}

void setCanvasBeepHook(std::function<void()> hook)
{
    canvasBeepHook() = std::move(hook);
}

} // namespace Velto::MMView
