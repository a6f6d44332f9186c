#include "editors/windows/ideaeditorfactories.h"

#include "app/container/container.h"
#include "document/ideas/ideanode.h"
#include "editors/links/hyperlinkideaedit.h"
#include "editors/references/ideabibrefedit.h"
#include "editors/windows/hyperlinkideaeditsubwindowwidget.h"
#include "editors/windows/ideabibrefeditsubwindowwidget.h"
#include "mapview/canvas/ideaeditorregistry.h"

using Velto::Document::IdeaNode;

namespace Velto::DocUI {

IdeaBibRefEdit *createIdeaBibRefEdit(IdeaNode *idea, QWidget *parent)
{
    return new IdeaBibRefEdit(idea, parent, false, nullptr);
}

HyperlinkIdeaEdit *createHyperlinkIdeaEdit(IdeaNode *idea, VeltoBase::Container *container, QWidget *parent)
{
    return new HyperlinkIdeaEdit(container, idea, parent, false);
}

HyperlinkIdeaEditSubWindowWidget *createHyperlinkIdeaEditSubWindowWidget(QWidget *window, IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
{
    return new HyperlinkIdeaEditSubWindowWidget(window, idea, container, resources, title);
}

IdeaBibRefEditSubWindowWidget *createIdeaBibRefEditSubWindowWidget(QWidget *window, IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
{
    return new IdeaBibRefEditSubWindowWidget(window, idea, container, resources, title);
}

void registerIdeaEditorWindows()
{
    MMView::IdeaEditorRegistry::registerCreator(
        IdeaNode::HyperlinkIdea, createHyperlinkIdeaEditSubWindowWidget);
    MMView::IdeaEditorRegistry::registerCreator(IdeaNode::ReferenceIdea, createIdeaBibRefEditSubWindowWidget);
}

} // namespace Velto::DocUI
