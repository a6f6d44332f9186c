#pragma once

#include <QPointer>

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::DocUI {

// Marks an editor of one idea. It holds the idea only through a guarded pointer, so an editor whose
// idea was deleted does nothing.
class DocUIWidget
{
public:
    explicit DocUIWidget(Document::IdeaNode *idea);
    virtual ~DocUIWidget();

    // The layer whose numbering a generated list shows; other editors ignore it.
    virtual void setLayer(int layer);

    // Null once the idea is gone.
    Document::IdeaNode *idea() const;

protected:
    QPointer<Document::IdeaNode> m_idea;
};

} // namespace Velto::DocUI
