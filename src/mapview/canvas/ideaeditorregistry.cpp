/*
 * Keeps one table from idea kind to creator function for the whole program; modules fill it
 * through registerCreator, and create looks the kind up and runs what it finds.
 */
#include "mapview/canvas/ideaeditorregistry.h"

#include <QHash>
#include <QWidget>

namespace Velto::MMView {

namespace {

QHash<int, IdeaEditorRegistry::Creator> &ideaEditorCreators()
{
    // Made on first use, so a creator can be registered even while other static objects are still
    // being set up.
    static QHash<int, IdeaEditorRegistry::Creator> creators;
    return creators;
}

} // namespace

void IdeaEditorRegistry::registerCreator(int kind, Creator creator)
{
    if (creator)
        ideaEditorCreators().insert(kind, std::move(creator));
    else
        ideaEditorCreators().remove(kind);
}

bool IdeaEditorRegistry::hasCreator(int kind)
{
    return ideaEditorCreators().contains(kind);
}

QWidget *IdeaEditorRegistry::create(int kind, QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *owner, UIUtil::ResourceContainer *resources, const QString &title)
{
    const auto it = ideaEditorCreators().constFind(kind);
    if (it == ideaEditorCreators().constEnd())
        return nullptr;
    // A copy: a creator may register others while it runs.
    const Creator creator = it.value();
    return creator(parent, idea, owner, resources, title);
}

} // namespace Velto::MMView
