#pragma once

class QObject;
class QUuid;

namespace Velto::MMView {

class CanvasIdeaNode;
class CanvasItem;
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

    // What the idea and link items ask of the scene; a plain test scene may keep the defaults.
    // The scene's item of the idea with this id; null by default.
    virtual CanvasIdeaNode *ideaItem(const QUuid &id) const;
    // Called by an item before it first emits a signal the scene follows (title editor closed,
    // selection menu asked for): the scene connects to an item only when it has something to say,
    // not to each of many thousand items. Nothing by default.
    virtual void followItem(CanvasItem *item);
    // Whether the scene passes the changes of this idea-map style on to its items itself: then an item
    // does not connect to the style, and a map holds a few connections to it instead of several per
    // item. False by default.
    virtual bool relaysStyle(const QObject *style) const;
    // Whether the scene keeps the item's new priority to show when the running step ends, all such
    // items numbered together: a step that renumbers thousands of children under number labels would
    // otherwise have each label count the siblings before it. The scene then calls
    // CanvasIdeaNode::showPriority(). False by default: the item shows it at once.
    virtual bool holdsPriority(CanvasIdeaNode *item);
};

} // namespace Velto::MMView
