#pragma once

namespace Velto::AnimMan {

class Scheduler;

// The animation manager's side that animation tasks see: where to enter themselves. The manager
// implements it; owners of tasks hold a pointer to it.
class AnimationManagerTaskIF
{
public:
    virtual ~AnimationManagerTaskIF() = default;
    // The manager's scheduler; null until the manager has set up its actions.
    virtual Scheduler *scheduler() const = 0;
};

// What the owner of tasks (a QObject: a document node, a view) also derives from, so a task can
// find the manager's task interface through its owner.
class AnimationTaskOwner
{
public:
    virtual ~AnimationTaskOwner() = default;
    virtual AnimationManagerTaskIF *animationManagerTaskIF() const = 0;
};

} // namespace Velto::AnimMan
