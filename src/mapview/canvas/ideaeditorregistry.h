#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Velto::Document {
class IdeaNode;
}
namespace Velto::UIUtil {
class ResourceContainer;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::MMView {

// The editor windows of the idea kinds, made by the module that owns them. The canvas only asks for
// a window by the idea's kind; a kind without a creator has no editor here. A window may have the
// signals anchorClicked(QUuid) and anchorDoubleClicked(QUuid), which the idea's item follows.
class IdeaEditorRegistry
{
public:
    using Creator = std::function<QWidget *(QWidget *parent, Document::IdeaNode *idea,
        VeltoBase::Container *owner, UIUtil::ResourceContainer *resources, const QString &title)>;

    // Registers the creator of one idea kind (1, 2, 4 ... 256), replacing an earlier one; an empty
    // creator removes it.
    static void registerCreator(int kind, Creator creator);
    static bool hasCreator(int kind);
    // A new window of the kind, or null when the kind has no creator or the creator made none.
    static QWidget *create(int kind, QWidget *parent, Document::IdeaNode *idea, VeltoBase::Container *owner,
        UIUtil::ResourceContainer *resources, const QString &title);
};

} // namespace Velto::MMView
