// The idea item's editors: the editor window of the idea's kind or the document window's text view,
// and the anchors from an editor to the idea's siblings.

#include "app/docwindows/docwindow.h"
#include "app/env/appenv.h"
#include "document/core/doc.h"
#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/ideaeditorregistry.h"
#include "richtext/resourcecontainer.h"

#include <QMainWindow>
#include <QSize>
#include <QWidget>

using Velto::Document::IdeaNode;
using Velto::Document::Node;
using Velto::FeatureMan::FeatureManager;

namespace Velto::MMView {

namespace {

// While this feature is on, openIdeaEditor leaves the document window's split as it is and lets
// reference, table and image ideas open a window; while off, those three kinds open none.
constexpr int ideaEditorSubWindowsFeature = 139;

// The feature an idea kind's editor needs: 0 for none, -1 for a kind without an editor.
int ideaEditorFeature(int kind)
{
    switch (kind) {
    case IdeaNode::TextIdea:
    case IdeaNode::HyperlinkIdea:
        return 0;
    case IdeaNode::TocIdea:
        return 148;
    case IdeaNode::BibliographyIdea:
        return 147;
    case IdeaNode::ReferenceIdea:
        return 152;
    case IdeaNode::TableIdea:
        return 114;
    case IdeaNode::ListOfTablesIdea:
    case IdeaNode::ImageIdea:
    case IdeaNode::ListOfImagesIdea:
        return 115;
    default:
        return -1;
    }
}

// An editor size option from the settings store; a missing or unusable value gives the default.
int ideaEditorSizeOption(const char *name, int fallback)
{
    bool ok = false;
    const int value = VeltoBase::AppEnv::instance()->peekValue(QString::fromLatin1(name)).toInt(&ok);
    // Text that is no number, zero, a negative number or anything above 16384 gives the fallback,
    // so a stored "0" for a text editor's width yields 600.
    return ok && value > 0 && value <= 16384 ? value : fallback;
}

QSize ideaEditorInitialSize(int kind)
{
    if (kind == IdeaNode::TableIdea)
        return QSize(ideaEditorSizeOption("tableeditinitialwidth", 800),
            ideaEditorSizeOption("tableeditinitialheight", 600));
    return QSize(ideaEditorSizeOption("texteditinitialwidth", 600),
        ideaEditorSizeOption("texteditinitialheight", 600));
}

DocWindowMan::DocWindow *ideaEditorDocWindow(const CanvasStateRoot *root)
{
    // Null without a root or when the owner widget is of another class; openIdeaEditor then treats
    // the text view as not shown.
    return root ? qobject_cast<DocWindowMan::DocWindow *>(root->ownerWidget()) : nullptr;
}

} // namespace

QWidget *CanvasIdeaNode::editorWindow() const
{
    // Reads m_extras without creating it, so asking about an idea that was never edited allocates
    // nothing.
    return m_extras ? m_extras->editorWindow.data() : nullptr;
}

void CanvasIdeaNode::handleDoAction(const QUuid &, int, const QUuid &originator)
{
    // Views showing the same idea can each receive this signal; comparing the originator with the
    // own view id opens the editor only in the view where the action began.
    if (root() && originator == root()->viewId())
        openIdeaEditor();
}

void CanvasIdeaNode::handleEditAction(const QUuid &, int, const QUuid &originator)
{
    if (root() && originator == root()->viewId())
        openIdeaEditor();
}

void CanvasIdeaNode::openIdeaEditor()
{
    IdeaNode *n = idea();
    if (!n)
        return;
    const int kind = n->subtype();
    const int feature = ideaEditorFeature(kind);
    // The sign is tested first: -1 ends here, 0 skips the feature check, and a positive number
    // must be enabled.
    if (feature < 0 || (feature > 0 && !FeatureManager::isFeatureEnabled(feature)))
        return;
    const bool subWindows = FeatureManager::isFeatureEnabled(ideaEditorSubWindowsFeature);
    DocWindowMan::DocWindow *window = ideaEditorDocWindow(root());
    if (!subWindows && window && !window->isTextVisible())
        window->showSplit();
    // Read after showSplit, which may just have brought the text view up; an earlier reading would
    // send the idea to a separate window.
    const bool textShown = window && window->isTextVisible();

    switch (kind) {
    case IdeaNode::TextIdea:
        // The text view is asked to show the idea only when it is visible. If it can't, the idea
        // falls through to its own window.
        if (textShown && n->showInTextView(currentLayer())) {
            if (QWidget *shown = editorWindow())
                shown->hide();
            n->emitEditBodyTextAction(currentLayer());
            return;
        }
        break;
    case IdeaNode::ReferenceIdea:
    case IdeaNode::TableIdea:
    case IdeaNode::ImageIdea:
        if (!subWindows)
            return;
        break;
    case IdeaNode::TocIdea:
    case IdeaNode::ListOfTablesIdea:
    case IdeaNode::ListOfImagesIdea:
        // With the text view visible these kinds need no window, so one left from an earlier
        // opening is hidden, not deleted, and can be reused.
        if (textShown) {
            if (QWidget *shown = editorWindow())
                shown->hide();
            return;
        }
        break;
    default:
        break;
    }

    if (!editorWindow()) {
        auto *resources = dynamic_cast<UIUtil::ResourceContainer *>(n->document());
        QWidget *editor = IdeaEditorRegistry::create(kind, root() ? root()->ownerWidget() : nullptr, n,
            root() ? root()->owner() : nullptr, resources, n->title());
        // Nothing has been stored yet, so the next opening tries the registry again.
        if (!editor)
            return;
        extras().editorWindow = editor;
        // The size is set only at creation, so reopening keeps a size the user chose. The hint is
        // a lower bound for each side: 600x600 with a hint of 640x400 gives 640x600.
        if (kind != IdeaNode::HyperlinkIdea)
            editor->resize(ideaEditorInitialSize(kind).expandedTo(editor->sizeHint()));
    }
    showIdeaEditorWindow();
}

void CanvasIdeaNode::showIdeaEditorWindow()
{
    // Must not be null here: openIdeaEditor returns early when no window could be made.
    QWidget *editor = editorWindow();
    // Windows made elsewhere need not have the anchor signals.
    const QMetaObject *meta = editor->metaObject();
    // This runs at every opening of the same window; without the unique connection, each reopening
    // would add another call per click.
    if (meta->indexOfSignal("anchorClicked(QUuid)") >= 0)
        connect(editor, SIGNAL(anchorClicked(QUuid)), this, SLOT(handleAnchorClicked(QUuid)),
            Qt::UniqueConnection);
    if (meta->indexOfSignal("anchorDoubleClicked(QUuid)") >= 0)
        connect(editor, SIGNAL(anchorDoubleClicked(QUuid)), this, SLOT(handleAnchorDoubleClicked(QUuid)),
            Qt::UniqueConnection);
    if (!editor->isVisible())
        editor->show();
    editor->raise();
    editor->activateWindow();
    editor->setFocus(Qt::OtherFocusReason);
}

void CanvasIdeaNode::handleAnchorClicked(const QUuid &id)
{
    IdeaNode *n = idea();
    Node *parent = n ? n->parentNode() : nullptr;
    if (id.isNull() || !parent)
        return;
    Node *sibling = parent->childById(id);
    if (!sibling)
        return;
    // Cleared first, so that the sibling ends up as the parent's only selected child.
    parent->clearSelection();
    sibling->setSelected(true);
}

void CanvasIdeaNode::handleAnchorDoubleClicked(const QUuid &id)
{
    IdeaNode *n = idea();
    Node *parent = n ? n->parentNode() : nullptr;
    if (id.isNull() || !parent)
        return;
    // Passing this view's id lets the sibling's handleEditAction recognise the request as its own
    // view's.
    if (IdeaNode *sibling = IdeaNode::toIdeaNode(parent->childById(id)))
        sibling->editAction(currentLayer(), root() ? root()->viewId() : QUuid());
}

} // namespace Velto::MMView
