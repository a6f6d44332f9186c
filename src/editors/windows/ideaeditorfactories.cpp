/*
 * Constructs the idea editors in two forms: bare bodies for embedding and windows for the map. The
 * functions mainly fix the constructor arguments that set the two forms apart, such as the null
 * spelling factory given to bodies that take one. registerIdeaEditorWindows() hands the window
 * creators to the map's registry by idea type, so it has to run before the map looks for an editor
 * there. The body creators are not registered.
 */
#include "editors/windows/ideaeditorfactories.h"

#include "app/container/container.h"
#include "document/ideas/ideanode.h"
#include "editors/images/ideaimageedit.h"
#include "editors/links/hyperlinkideaedit.h"
#include "editors/lists/ideabibview.h"
#include "editors/lists/ideanumberedlistview.h"
#include "editors/lists/ideatocview.h"
#include "editors/references/ideabibrefedit.h"
#include "editors/windows/hyperlinkideaeditsubwindowwidget.h"
#include "editors/windows/ideabibrefeditsubwindowwidget.h"
#include "editors/windows/ideabibviewsubwindowwidget.h"
#include "editors/windows/ideaimageeditsubwindowwidget.h"
#include "editors/windows/idealoiviewsubwindowwidget.h"
#include "editors/windows/idealotviewsubwindowwidget.h"
#include "editors/windows/ideatableeditsubwindowwidget.h"
#include "editors/windows/ideatexteditsubwindowwidget.h"
#include "editors/windows/ideatocviewsubwindowwidget.h"
#include "foundation/features/featuremanager.h"
#include "mapview/canvas/ideaeditorregistry.h"

using Velto::Document::IdeaNode;

namespace Velto::DocUI {

namespace {
constexpr int factoryEditorSubWindowsFeature = 139;
// ideaimageeditsubwindowwidget.cpp has its own constant with this number for the same reference
// tab; change both together, or body and window will disagree about the tab.
constexpr int factoryAddBibliographyFeature = 152;
} // namespace

IdeaBibRefEdit *createIdeaBibRefEdit(IdeaNode *idea, QWidget *parent)
{
    // The window class passes true and a spelling factory in the last two places.
    return new IdeaBibRefEdit(idea, parent, false, nullptr);
}

HyperlinkIdeaEdit *createHyperlinkIdeaEdit(IdeaNode *idea, VeltoBase::Container *container, QWidget *parent)
{
    // False marks the body, where the window passes true. This editor takes no spelling factory in
    // either form.
    return new HyperlinkIdeaEdit(container, idea, parent, false);
}

IdeaImageEdit *createIdeaImageEdit(IdeaNode *idea, QWidget *parent)
{
    using FeatureMan::FeatureManager;
    // With feature 139 enabled and 152 disabled the flags are true, false, false: no picture
    // information and no reference tab. With 139 disabled and 152 enabled they are true, true,
    // true, and both are shown. The window passes false for the first flag and a fixed true for
    // the second, so only the third is decided alike in both.
    return new IdeaImageEdit(idea, parent, true,
        !FeatureManager::isFeatureEnabled(factoryEditorSubWindowsFeature),
        FeatureManager::isFeatureEnabled(factoryAddBibliographyFeature), nullptr);
}

IdeaBibView *createIdeaBibView(IdeaNode *idea, QWidget *parent)
{
    // Takes no layer, unlike the three list creators that follow.
    return new IdeaBibView(idea, parent, false, nullptr);
}

IdeaTOCView *createIdeaTOCView(IdeaNode *idea, QWidget *parent, int layer)
{
    // The layer goes between the flag and the spelling factory and is passed on unchecked.
    return new IdeaTOCView(idea, parent, false, layer, nullptr);
}

IdeaLOIView *createIdeaLOIView(IdeaNode *idea, QWidget *parent, int layer)
{
    // For layer 2 the arguments are idea, parent, false, 2, null; the window of this list passes a
    // fixed 0 instead of a layer from its caller.
    return new IdeaLOIView(idea, parent, false, layer, nullptr);
}

IdeaLOTView *createIdeaLOTView(IdeaNode *idea, QWidget *parent, int layer)
{
    return new IdeaLOTView(idea, parent, false, layer, nullptr);
}

// This and the following creators share one parameter list and differ only in the class they
// return, which lets registerIdeaEditorWindows() hand them all over in the same way. Keep the list
// the same when one of them changes.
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

IdeaImageEditSubWindowWidget *createIdeaImageEditSubWindowWidget(QWidget *window, IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
{
    // The reference tab is not decided here: the window's constructor asks for the feature itself.
    return new IdeaImageEditSubWindowWidget(window, idea, container, resources, title);
}

IdeaBibViewSubWindowWidget *createIdeaBibViewSubWindowWidget(QWidget *window, IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
{
    return new IdeaBibViewSubWindowWidget(window, idea, container, resources, title);
}

IdeaTOCViewSubWindowWidget *createIdeaTOCViewSubWindowWidget(QWidget *window, IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
{
    return new IdeaTOCViewSubWindowWidget(window, idea, container, resources, title);
}

IdeaLOIViewSubWindowWidget *createIdeaLOIViewSubWindowWidget(QWidget *window, IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
{
    return new IdeaLOIViewSubWindowWidget(window, idea, container, resources, title);
}

IdeaLOTViewSubWindowWidget *createIdeaLOTViewSubWindowWidget(QWidget *window, IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
{
    return new IdeaLOTViewSubWindowWidget(window, idea, container, resources, title);
}

IdeaTextEditSubWindowWidget *createIdeaTextEditSubWindowWidget(QWidget *window, IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
{
    return new IdeaTextEditSubWindowWidget(window, idea, container, resources, title);
}

IdeaTableEditSubWindowWidget *createIdeaTableEditSubWindowWidget(QWidget *window, IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
{
    return new IdeaTableEditSubWindowWidget(window, idea, container, resources, title);
}

void registerIdeaEditorWindows()
{
    // The functions are passed, not called, so no window is made at this point. Each line pairs
    // one idea type with one creator; a new window class needs a creator above and a line here, or
    // its type gets no window from this function.
    MMView::IdeaEditorRegistry::registerCreator(IdeaNode::TextIdea, createIdeaTextEditSubWindowWidget);
    MMView::IdeaEditorRegistry::registerCreator(IdeaNode::TableIdea, createIdeaTableEditSubWindowWidget);
    MMView::IdeaEditorRegistry::registerCreator(
        IdeaNode::HyperlinkIdea, createHyperlinkIdeaEditSubWindowWidget);
    MMView::IdeaEditorRegistry::registerCreator(IdeaNode::ReferenceIdea, createIdeaBibRefEditSubWindowWidget);
    MMView::IdeaEditorRegistry::registerCreator(IdeaNode::ImageIdea, createIdeaImageEditSubWindowWidget);
    MMView::IdeaEditorRegistry::registerCreator(IdeaNode::BibliographyIdea, createIdeaBibViewSubWindowWidget);
    MMView::IdeaEditorRegistry::registerCreator(IdeaNode::TocIdea, createIdeaTOCViewSubWindowWidget);
    MMView::IdeaEditorRegistry::registerCreator(IdeaNode::ListOfImagesIdea, createIdeaLOIViewSubWindowWidget);
    MMView::IdeaEditorRegistry::registerCreator(IdeaNode::ListOfTablesIdea, createIdeaLOTViewSubWindowWidget);
}

} // namespace Velto::DocUI
