#pragma once

#include "document/core/nodetypes.h"
#include "foundation/kernel/enums.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>

class QMenu;
class QPoint;
class QUuid;
class QWidget;

namespace Velto::ShapeLib {
class Shape;
}

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::MMView {

class MindmapViewManager;

// The command interface of an idea-map view: what the idea-map manager, the context and pie menus
// and the other managers call on the focused map. The view frame is its one implementation. The
// commands that later parts of the map bring are added here with them.
class MindmapView
{
public:
    explicit MindmapView(VeltoBase::Container *container);
    virtual ~MindmapView();

    // Interaction modes: each setter given true sets its mode, given false the select mode (so
    // switching one mode off ends any other). Only linking refuses on a read-only view.
    virtual void setCreateLinks(bool on) = 0;
    // Also true while a link is being drawn.
    virtual bool isCreateLinks() = 0;
    virtual void setCreateIdeas(bool on) = 0;
    virtual bool isCreateIdeas() = 0;
    virtual void setCreateLinkedIdeas(bool on) = 0;
    virtual bool isCreateLinkedIdeas() = 0;
    virtual void setRotateAndTilt(bool on) = 0;
    virtual bool isRotateAndTilt() = 0;
    virtual void setStickyIdeas(bool on) = 0;
    virtual bool isStickyIdeas() = 0;
    virtual void setPresentationMode(bool on) = 0;
    virtual bool isPresentationMode() = 0;

    // Styles, appearance, structure, selection, branches and label switches of the map. Colours come
    // with a flag that is false when the selected items differ; integer queries answer -1 for mixed
    // values, and the tri-state queries -1 without a selection.
    virtual QList<ShapeLib::Shape *> documentShapes() = 0;
    virtual ShapeLib::Shape *commonShape() = 0;
    virtual ShapeLib::Shape *documentShape(const QUuid &id) = 0;
    virtual QList<QColor> fillColorPalette() = 0;
    virtual QList<QColor> lineColorPalette() = 0;
    virtual QPair<QColor, bool> commonFillColor() = 0;
    virtual int commonFillStyle() = 0;
    virtual int commonLineWidth() = 0;
    virtual QPair<QColor, bool> commonLineColor() = 0;
    virtual int commonLinkDirection() = 0;
    virtual int commonLinkArrowStyle() = 0;
    // The seven common values above found in one walk over the selection, for a refresh that shows
    // them all: a paste of thousands selects them all.
    struct CommonValues
    {
        ShapeLib::Shape *shape = nullptr;
        QPair<QColor, bool> fillColor;
        QPair<QColor, bool> lineColor;
        int fillStyle = -1;
        int lineWidth = -1;
        int linkDirection = -1;
        int linkArrowStyle = -1;
    };
    virtual CommonValues commonValues() = 0;
    virtual int commonTitleLocation() = 0;
    virtual int commonOrientation() = 0;
    virtual int commonSubtreeLayout() = 0;
    virtual int automaticFillColorAlgorithm() = 0;
    virtual int hasExpandedSubtreeIdeas() = 0;
    virtual int hasCollapsedSubtreeIdeas() = 0;
    virtual bool hasStyleIdeas() = 0;
    virtual void fillIdeaStylePopup(QWidget *popup, int iconSize) = 0;
    virtual bool hasStyleLinks() = 0;
    virtual void fillLinkStylePopup(QWidget *popup, int iconSize) = 0;
    virtual bool canCreateLinkedIdeas() = 0;
    virtual void setFillColor(const QColor &color) = 0;
    virtual void setFillStyle(int style) = 0;
    virtual void setLineColor(const QColor &color) = 0;
    virtual void setItemLineWidth(int width) = 0;
    virtual void setShape(const QUuid &id) = 0;
    virtual void setLinkDirection(Global::Enums::Direction direction) = 0;
    virtual void setLinkArrowStyle(Global::Enums::ArrowStyle style) = 0;
    virtual void setLinkDirectionAndArrowStyle(
        Global::Enums::Direction direction, Global::Enums::ArrowStyle style)
        = 0;
    virtual void setTitleLocation(Global::Enums::TitleLocation location) = 0;
    virtual void setOrientation(Global::Enums::Orientation orientation) = 0;
    virtual bool canSetSubtreeLayout() = 0;
    virtual void setSubtreeLayout(Global::Enums::SubtreeLayout layout) = 0;
    virtual void setRenumberOrientation(Global::Enums::Orientation orientation) = 0;
    virtual void setIsStyleIdeas(bool on) = 0;
    virtual void setIsStyleLinks(bool on) = 0;
    virtual void setTaskDone(bool on) = 0;
    virtual void taskDoneItems() = 0;
    virtual void taskUndoneItems() = 0;
    virtual void setIsLocked(bool on) = 0;
    virtual void lockItems() = 0;
    virtual void unlockItems() = 0;
    virtual void setUseAutomaticFillColor(bool on) = 0;
    virtual void setAutomaticFillColorAlgorithm(Global::Enums::AutoIdeaFillTextColorAlgorithm algorithm) = 0;
    virtual void centerAlignTitle() = 0;
    virtual void underneathAlignTitle() = 0;
    virtual void aboveAlignTitle() = 0;
    virtual void rotateClockwise() = 0;
    virtual void rotateCounterClockwise() = 0;
    virtual void mirrorHorizontal() = 0;
    virtual void mirrorVertical() = 0;
    virtual void turnLinkIntoCurve() = 0;
    virtual void turnLinkIntoPolygon() = 0;
    virtual void reverseLinkDirection() = 0;
    virtual void setIsCentral() = 0;
    virtual void setSubtreeLayoutStar() = 0;
    virtual void setSubtreeLayoutSimpleListLeft() = 0;
    virtual void setSubtreeLayoutSimpleListRight() = 0;
    virtual void setSubtreeLayoutSimpleListAlternating() = 0;
    virtual void setSubtreeLayoutTopDown() = 0;
    virtual void setSubtreeLayoutBottomUp() = 0;
    virtual void setSubtreeLayoutLeftToRight() = 0;
    virtual void setSubtreeLayoutRightToLeft() = 0;
    virtual void setSubtreeLayoutSideways() = 0;
    virtual void setSubtreeLayoutSandwich() = 0;
    virtual void setRenumberClockwise() = 0;
    virtual void setRenumberCounterClockwise() = 0;
    virtual void changeLinkToReference() = 0;
    virtual void changeLinkToLink() = 0;
    virtual void selectSameLevelIdeas() = 0;
    virtual bool canSelectSameLevelIdeas() = 0;
    virtual void selectSameTypeIdeas() = 0;
    virtual bool canSelectSameTypeIdeas() = 0;
    virtual void selectSameStatusIdeas() = 0;
    virtual bool canSelectSameStatusIdeas() = 0;
    virtual void selectSubtreeIdeas() = 0;
    virtual bool canSelectSubtreeIdeas() = 0;
    virtual void selectSubtreeLinks() = 0;
    virtual bool canSelectSubtreeLinks() = 0;
    virtual void selectConnectedIdeas() = 0;
    virtual bool canSelectConnectedIdeas() = 0;
    virtual void collapseSubtreeIdeas() = 0;
    virtual void expandSubtreeIdeas() = 0;
    virtual void expandEntireSubtreeIdeas() = 0;
    virtual bool canCollapseEverythingButSubtreeIdeas() = 0;
    virtual void collapseEverythingButSubtreeIdeas() = 0;
    virtual bool canCollapseEverythingButNextSubtreeIdeas() = 0;
    virtual void collapseEverythingButNextSubtreeIdeas() = 0;
    virtual bool canCollapseEverythingButPreviousSubtreeIdeas() = 0;
    virtual void collapseEverythingButPreviousSubtreeIdeas() = 0;
    virtual void selectAllIdeas() = 0;
    virtual bool canSelectAllIdeas() = 0;
    virtual void selectAllLinks() = 0;
    virtual bool canSelectAllLinks() = 0;
    virtual void explode() = 0;
    virtual void splitIdeas() = 0;
    virtual void joinIdeas() = 0;
    virtual bool showNumberLabels() = 0;
    virtual void setShowNumberLabels(bool on) = 0;
    virtual bool showIdeaTypeLabels(Document::IdeaNodeTypes::IdeaNodeType kind) = 0;
    virtual void setShowIdeaTypeLabels(Document::IdeaNodeTypes::IdeaNodeType kind, bool on) = 0;
    virtual bool showIdeaPoints() = 0;
    virtual void setShowIdeaPoints(bool on) = 0;
    virtual bool showWordCount() = 0;
    virtual void setShowWordCount(bool on) = 0;
    virtual bool showLocks() = 0;
    virtual void setShowLocks(bool on) = 0;
    virtual bool showTouchPoints() = 0;
    virtual void setEnableShowTouchPoints(bool on) = 0;
    virtual bool showModifiedAge() = 0;
    virtual void setShowModifiedAge(bool on) = 0;
    virtual void selectedItemsConvertNode(int kind) = 0;

    // The update-rate message of the view, off at start.
    virtual bool showUpdateRate() = 0;
    virtual void setEnableShowUpdateRate(bool on) = 0;

    // A new idea of the kind at a view position, one undo step; false when the view refuses edits.
    virtual bool addTextIdeaAtPos(const QPoint &pos) = 0;
    virtual bool addHyperlinkIdeaAtPos(const QPoint &pos) = 0;
    virtual bool addTOCIdeaAtPos(const QPoint &pos) = 0;
    virtual bool addBibIdeaAtPos(const QPoint &pos) = 0;
    virtual bool addBibRefIdeaAtPos(const QPoint &pos) = 0;

    // The default action, the editor and the in-place title editor of the selected items.
    virtual void selectedItemsAction() = 0;
    virtual void selectedItemsEditAction() = 0;
    virtual void selectedItemsEditCloseAction() = 0;
    virtual void selectedItemsTitleEditAction() = 0;
    virtual void selectedItemsTitleEditCloseAction() = 0;

    // The context menu of the selection (either form may be null) and of the empty canvas.
    virtual void fillSelectionContextMenu(
        QMenu *menu, UIUtil::PieMenu *pie, bool ideaEntries, bool linkEntries, bool fromTitleEditor)
        = 0;
    virtual void fillCanvasContextMenu(QMenu *menu, bool full) = 0;

    // Ideas and links shown on the current layer, and the selected ones among them.
    virtual int visibleIdeaCount() = 0;
    virtual int visibleLinkCount() = 0;
    virtual int selectedIdeaCount() = 0;
    virtual int selectedLinkCount() = 0;
    virtual int selectedCentralIdeaCount() = 0;

    // Lets the idea-map manager follow the view while `frame` or `focusWidget` has the focus.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);
    // The idea-map manager's "Show" switches for this view, as a pie sub-menu of `parent` or as menu
    // entries; nothing until that manager offers them.
    void addShowPieMenu(UIUtil::PieMenu *parent, int flag);
    void addShowMenuEntries(QMenu *menu, int flag);

protected:
    // The idea-map manager of the window; null without one.
    MindmapViewManager *mapViewManager() const;

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::MMView
