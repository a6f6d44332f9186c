// The commands of the map's command interface that later parts of the map bring; until then they do
// nothing and their queries answer neutral values.

#include "mapview/view/mindmapviewimpl.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"

namespace Velto::MMView {

QList<ShapeLib::Shape *> MindmapViewImpl::documentShapes()
{
    return {};
}

ShapeLib::Shape *MindmapViewImpl::commonShape()
{
    return nullptr;
}

ShapeLib::Shape *MindmapViewImpl::documentShape(const QUuid &)
{
    return nullptr;
}

QList<QColor> MindmapViewImpl::fillColorPalette()
{
    return {};
}

QList<QColor> MindmapViewImpl::lineColorPalette()
{
    return {};
}

QPair<QColor, bool> MindmapViewImpl::commonFillColor()
{
    return { QColor(), false };
}

int MindmapViewImpl::commonFillStyle()
{
    return -1;
}

int MindmapViewImpl::commonLineWidth()
{
    return -1;
}

QPair<QColor, bool> MindmapViewImpl::commonLineColor()
{
    return { QColor(), false };
}

int MindmapViewImpl::commonLinkDirection()
{
    return -1;
}

int MindmapViewImpl::commonLinkArrowStyle()
{
    return -1;
}

int MindmapViewImpl::commonTitleLocation()
{
    return -1;
}

int MindmapViewImpl::commonOrientation()
{
    return -1;
}

int MindmapViewImpl::commonSubtreeLayout()
{
    return -1;
}

int MindmapViewImpl::automaticFillColorAlgorithm()
{
    return -1;
}

int MindmapViewImpl::hasExpandedSubtreeIdeas()
{
    return -1;
}

int MindmapViewImpl::hasCollapsedSubtreeIdeas()
{
    return -1;
}

bool MindmapViewImpl::hasStyleIdeas()
{
    return false;
}

void MindmapViewImpl::fillIdeaStylePopup(QWidget *, int)
{ }

bool MindmapViewImpl::hasStyleLinks()
{
    return false;
}

void MindmapViewImpl::fillLinkStylePopup(QWidget *, int)
{ }

bool MindmapViewImpl::canCreateLinkedIdeas()
{
    return false;
}

void MindmapViewImpl::setFillColor(const QColor &)
{ }

void MindmapViewImpl::setFillStyle(int)
{ }

void MindmapViewImpl::setLineColor(const QColor &)
{ }

void MindmapViewImpl::setItemLineWidth(int)
{ }

void MindmapViewImpl::setShape(const QUuid &)
{ }

void MindmapViewImpl::setLinkDirection(Global::Enums::Direction)
{ }

void MindmapViewImpl::setLinkArrowStyle(Global::Enums::ArrowStyle)
{ }

void MindmapViewImpl::setLinkDirectionAndArrowStyle(Global::Enums::Direction, Global::Enums::ArrowStyle)
{ }

void MindmapViewImpl::setTitleLocation(Global::Enums::TitleLocation)
{ }

void MindmapViewImpl::setOrientation(Global::Enums::Orientation)
{ }

bool MindmapViewImpl::canSetSubtreeLayout()
{
    return false;
}

void MindmapViewImpl::setSubtreeLayout(Global::Enums::SubtreeLayout)
{ }

void MindmapViewImpl::setRenumberOrientation(Global::Enums::Orientation)
{ }

void MindmapViewImpl::setIsStyleIdeas(bool)
{ }

void MindmapViewImpl::setIsStyleLinks(bool)
{ }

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

void MindmapViewImpl::setUseAutomaticFillColor(bool)
{ }

void MindmapViewImpl::setAutomaticFillColorAlgorithm(Global::Enums::AutoIdeaFillTextColorAlgorithm)
{ }

void MindmapViewImpl::centerAlignTitle()
{ }

void MindmapViewImpl::underneathAlignTitle()
{ }

void MindmapViewImpl::aboveAlignTitle()
{ }

void MindmapViewImpl::rotateClockwise()
{ }

void MindmapViewImpl::rotateCounterClockwise()
{ }

void MindmapViewImpl::mirrorHorizontal()
{ }

void MindmapViewImpl::mirrorVertical()
{ }

void MindmapViewImpl::turnLinkIntoCurve()
{ }

void MindmapViewImpl::turnLinkIntoPolygon()
{ }

void MindmapViewImpl::reverseLinkDirection()
{ }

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

void MindmapViewImpl::changeLinkToReference()
{ }

void MindmapViewImpl::changeLinkToLink()
{ }

void MindmapViewImpl::selectSameLevelIdeas()
{ }

bool MindmapViewImpl::canSelectSameLevelIdeas()
{
    return selectedIdeaCount() > 0;
}

void MindmapViewImpl::selectSameTypeIdeas()
{ }

bool MindmapViewImpl::canSelectSameTypeIdeas()
{
    return selectedIdeaCount() > 0;
}

void MindmapViewImpl::selectSameStatusIdeas()
{ }

bool MindmapViewImpl::canSelectSameStatusIdeas()
{
    return selectedIdeaCount() > 0;
}

void MindmapViewImpl::selectSubtreeIdeas()
{ }

bool MindmapViewImpl::canSelectSubtreeIdeas()
{
    return false;
}

void MindmapViewImpl::selectSubtreeLinks()
{ }

bool MindmapViewImpl::canSelectSubtreeLinks()
{
    return false;
}

void MindmapViewImpl::selectConnectedIdeas()
{ }

bool MindmapViewImpl::canSelectConnectedIdeas()
{
    return false;
}

void MindmapViewImpl::collapseSubtreeIdeas()
{ }

void MindmapViewImpl::expandSubtreeIdeas()
{ }

void MindmapViewImpl::expandEntireSubtreeIdeas()
{ }

bool MindmapViewImpl::canCollapseEverythingButSubtreeIdeas()
{
    return false;
}

void MindmapViewImpl::collapseEverythingButSubtreeIdeas()
{ }

bool MindmapViewImpl::canCollapseEverythingButNextSubtreeIdeas()
{
    return false;
}

void MindmapViewImpl::collapseEverythingButNextSubtreeIdeas()
{ }

bool MindmapViewImpl::canCollapseEverythingButPreviousSubtreeIdeas()
{
    return false;
}

void MindmapViewImpl::collapseEverythingButPreviousSubtreeIdeas()
{ }

void MindmapViewImpl::selectAllIdeas()
{ }

bool MindmapViewImpl::canSelectAllIdeas()
{
    return false;
}

void MindmapViewImpl::selectAllLinks()
{ }

bool MindmapViewImpl::canSelectAllLinks()
{
    return false;
}

void MindmapViewImpl::explode()
{ }

void MindmapViewImpl::splitIdeas()
{ }

void MindmapViewImpl::joinIdeas()
{ }

bool MindmapViewImpl::showNumberLabels()
{
    Canvas *map = canvas();
    return map && map->showNumberLabels();
}

void MindmapViewImpl::setShowNumberLabels(bool)
{ }

bool MindmapViewImpl::showIdeaTypeLabels(Document::IdeaNodeTypes::IdeaNodeType kind)
{
    Canvas *map = canvas();
    return map && map->ideaTypeLabels().contains(kind);
}

void MindmapViewImpl::setShowIdeaTypeLabels(Document::IdeaNodeTypes::IdeaNodeType, bool)
{ }

bool MindmapViewImpl::showIdeaPoints()
{
    Canvas *map = canvas();
    return map && map->showIdeaPoints();
}

void MindmapViewImpl::setShowIdeaPoints(bool)
{ }

bool MindmapViewImpl::showWordCount()
{
    Canvas *map = canvas();
    return map && map->showWordCount();
}

void MindmapViewImpl::setShowWordCount(bool)
{ }

bool MindmapViewImpl::showLocks()
{
    Canvas *map = canvas();
    return map && map->showLocks();
}

void MindmapViewImpl::setShowLocks(bool)
{ }

bool MindmapViewImpl::showTouchPoints()
{
    return m_canvasView && m_canvasView->showTouchPoints();
}

void MindmapViewImpl::setEnableShowTouchPoints(bool on)
{
    if (m_canvasView)
        m_canvasView->setShowTouchPoints(on);
}

bool MindmapViewImpl::showModifiedAge()
{
    Canvas *map = canvas();
    return map && map->showModifiedAge();
}

void MindmapViewImpl::setShowModifiedAge(bool)
{ }

void MindmapViewImpl::selectedItemsConvertNode(int)
{ }

} // namespace Velto::MMView
