#pragma once

#include <QPointer>

class QMenu;
class QPoint;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::MMView {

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

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::MMView
