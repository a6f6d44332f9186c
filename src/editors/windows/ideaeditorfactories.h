#pragma once

#include <QString>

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

namespace Velto::DocUI {

class HyperlinkIdeaEdit;
class HyperlinkIdeaEditSubWindowWidget;
class IdeaBibRefEdit;
class IdeaBibRefEditSubWindowWidget;
class IdeaBibView;
class IdeaBibViewSubWindowWidget;
class IdeaImageEdit;
class IdeaImageEditSubWindowWidget;
class IdeaLOIView;
class IdeaLOIViewSubWindowWidget;
class IdeaLOTView;
class IdeaLOTViewSubWindowWidget;
class IdeaTOCView;
class IdeaTOCViewSubWindowWidget;
class IdeaTableEditSubWindowWidget;
class IdeaTextEditSubWindowWidget;

// The creators of the idea editors: the body editors the text view embeds and the editor windows the
// map opens. Each only constructs its class with fixed arguments; none keeps state or returns null.

// Body editors, without title row and without spelling.
IdeaBibRefEdit *createIdeaBibRefEdit(Document::IdeaNode *idea, QWidget *parent);
// Made without a parent: it belongs to the layout it is put into. The container comes second here
// and first in the constructor.
HyperlinkIdeaEdit *createHyperlinkIdeaEdit(
    Document::IdeaNode *idea, VeltoBase::Container *container, QWidget *parent);
// The image body shows the picture's information only while ideas have no windows of their own, and the
// reference tab while the variant has bibliographies; both are asked at each call.
IdeaImageEdit *createIdeaImageEdit(Document::IdeaNode *idea, QWidget *parent);
// The bibliography always lists layer 0; the other lists show the text view's layer.
IdeaBibView *createIdeaBibView(Document::IdeaNode *idea, QWidget *parent);
IdeaTOCView *createIdeaTOCView(Document::IdeaNode *idea, QWidget *parent, int layer);
IdeaLOIView *createIdeaLOIView(Document::IdeaNode *idea, QWidget *parent, int layer);
IdeaLOTView *createIdeaLOTView(Document::IdeaNode *idea, QWidget *parent, int layer);

// Editor windows, a tool window over `window`.
HyperlinkIdeaEditSubWindowWidget *createHyperlinkIdeaEditSubWindowWidget(QWidget *window,
    Document::IdeaNode *idea, VeltoBase::Container *container, UIUtil::ResourceContainer *resources,
    const QString &title);
IdeaBibRefEditSubWindowWidget *createIdeaBibRefEditSubWindowWidget(QWidget *window, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title);
IdeaImageEditSubWindowWidget *createIdeaImageEditSubWindowWidget(QWidget *window, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title);
IdeaBibViewSubWindowWidget *createIdeaBibViewSubWindowWidget(QWidget *window, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title);
IdeaTOCViewSubWindowWidget *createIdeaTOCViewSubWindowWidget(QWidget *window, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title);
IdeaLOIViewSubWindowWidget *createIdeaLOIViewSubWindowWidget(QWidget *window, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title);
IdeaLOTViewSubWindowWidget *createIdeaLOTViewSubWindowWidget(QWidget *window, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title);

IdeaTextEditSubWindowWidget *createIdeaTextEditSubWindowWidget(QWidget *window, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title);
IdeaTableEditSubWindowWidget *createIdeaTableEditSubWindowWidget(QWidget *window, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title);

// Registers every editor window of this module with the map's editor registry; called at start-up.
void registerIdeaEditorWindows();

} // namespace Velto::DocUI
