// The commands of the map's command interface that later parts of the map bring; until then they do
// nothing and their queries answer neutral values.

#include "mapview/view/mindmapviewimpl.h"

namespace Velto::MMView {

void MindmapViewImpl::setTaskDone(bool)
{ }

void MindmapViewImpl::taskDoneItems()
{
    setTaskDone(true);
}

void MindmapViewImpl::taskUndoneItems()
{
    setTaskDone(false);
}

void MindmapViewImpl::setIsLocked(bool)
{ }

void MindmapViewImpl::lockItems()
{
    setIsLocked(true);
}

void MindmapViewImpl::unlockItems()
{
    setIsLocked(false);
}

void MindmapViewImpl::setIsCentral()
{ }

void MindmapViewImpl::setSubtreeLayoutStar()
{
    setSubtreeLayout(Global::Enums::LayoutStar);
}

void MindmapViewImpl::setSubtreeLayoutSimpleListLeft()
{
    setSubtreeLayout(Global::Enums::LayoutSimpleListLeft);
}

void MindmapViewImpl::setSubtreeLayoutSimpleListRight()
{
    setSubtreeLayout(Global::Enums::LayoutSimpleListRight);
}

void MindmapViewImpl::setSubtreeLayoutSimpleListAlternating()
{
    setSubtreeLayout(Global::Enums::LayoutSimpleListAlternating);
}

void MindmapViewImpl::setSubtreeLayoutTopDown()
{
    setSubtreeLayout(Global::Enums::LayoutTopDown);
}

void MindmapViewImpl::setSubtreeLayoutBottomUp()
{
    setSubtreeLayout(Global::Enums::LayoutBottomUp);
}

void MindmapViewImpl::setSubtreeLayoutLeftToRight()
{
    setSubtreeLayout(Global::Enums::LayoutLeftToRight);
}

void MindmapViewImpl::setSubtreeLayoutRightToLeft()
{
    setSubtreeLayout(Global::Enums::LayoutRightToLeft);
}

void MindmapViewImpl::setSubtreeLayoutSideways()
{
    setSubtreeLayout(Global::Enums::LayoutSideways);
}

void MindmapViewImpl::setSubtreeLayoutSandwich()
{
    setSubtreeLayout(Global::Enums::LayoutSandwich);
}

void MindmapViewImpl::setRenumberClockwise()
{
    setRenumberOrientation(Global::Enums::OrientationClockwise);
}

void MindmapViewImpl::setRenumberCounterClockwise()
{
    setRenumberOrientation(Global::Enums::OrientationCounterClockwise);
}

void MindmapViewImpl::joinIdeas()
{ }

} // namespace Velto::MMView
