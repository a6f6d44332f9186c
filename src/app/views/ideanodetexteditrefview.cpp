/*
 * Adds references to the text of a text idea, either to an idea already in its tree or to a
 * bibliography reference idea made for the purpose. Lookups by id start at the root of the
 * target's tree. A new idea is made within the scope of an undo handle, and the reference is
 * written into the text only after that scope has ended. The subclass supplies the cursor and does
 * the writing.
 */
#include "app/views/ideanodetexteditrefview.h"

#include "app/container/container.h"
#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"

#include <QCoreApplication>
#include <QSet>

namespace Velto::RefMan {

using Document::IdeaNode;

namespace {

// New reference ideas are made on the first layer, where the bibliography of the map stands.
constexpr int referenceLayer = 0;

QString referenceTitleText(const char *text)
{
    return QCoreApplication::translate("Velto::RefMan::IdeaNodeTextEditRefView", text);
}

// "[Reference Title]", else "[Reference Title (n)]" with the first n that no reference idea under
// `top` is titled yet.
QString freeReferenceTitle(const Document::Node *top)
{
    QSet<QString> taken;
    // Without a root no title counts as taken, and the plain one is returned.
    if (top) {
        const QVector<Document::Node *> references
            = top->descendantsOfType(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
        for (const Document::Node *reference : references)
            taken.insert(reference->title());
    }
    // When "[Reference Title]" and "[Reference Title (1)]" are taken, the loop ends with
    // "[Reference Title (2)]".
    QString title = referenceTitleText("[Reference Title]");
    // At most one more number than there are references, so the loop ends.
    for (int number = 1; taken.contains(title); ++number)
        title = referenceTitleText("[Reference Title (%1)]").arg(number);
    return title;
}

} // namespace

IdeaNodeTextEditRefView::IdeaNodeTextEditRefView(VeltoBase::Container *container)
    : RefView(container)
{ }

IdeaNodeTextEditRefView::~IdeaNodeTextEditRefView() = default;

IdeaNode *IdeaNodeTextEditRefView::textTarget()
{
    IdeaNode *target = targetIdea();
    if (!target || target->subtype() != IdeaNode::TextIdea || !target->document())
        return nullptr;
    return target;
}

bool IdeaNodeTextEditRefView::canAddTextReference()
{
    IdeaNode *target = targetIdea();
    return target && target->subtype() == IdeaNode::TextIdea;
}

bool IdeaNodeTextEditRefView::canAddBibReference()
{
    return canAddTextReference();
}

bool IdeaNodeTextEditRefView::canNewBibReference()
{
    return canAddTextReference();
}

void IdeaNodeTextEditRefView::addTextReference(const QUuid &idea)
{
    insertReferenceTo(idea);
}

void IdeaNodeTextEditRefView::addBibReference(const QUuid &reference)
{
    insertReferenceTo(reference);
}

void IdeaNodeTextEditRefView::insertReferenceTo(const QUuid &id)
{
    IdeaNode *target = textTarget();
    if (!target || id.isNull())
        return;
    // Searching from the root lets the reference point to an idea anywhere in the tree, not just
    // below the target. A lookup that ends in null inserts nothing.
    Document::Node *top = target->root();
    if (IdeaNode *idea = IdeaNode::toIdeaNode(top ? top->findNode(id) : nullptr))
        insertReference(idea);
}

QUuid IdeaNodeTextEditRefView::newBibReference()
{
    IdeaNode *target = textTarget();
    Document::Node *parent = target ? target->parentNode() : nullptr;
    if (!parent)
        return QUuid();
    // The guard turns null if the target is deleted during the hook or the creation; it is tested
    // before the text is touched.
    const QPointer<IdeaNode> guardedTarget = target;
    // Read before the hook and the new ideas, which might move the cursor, and set again just
    // before the reference goes in.
    const int cursor = cursorPosition();
    referenceHook();
    QPointer<IdeaNode> reference;
    {
        // One undo step for the idea, its bibliography, link, place and state, with the busy cursor.
        VeltoUtil::OperationStack *stack = target->opStack();
        // An absent or busy stack gives an empty handle, so no new step is opened here.
        const VeltoUtil::OperationHandle step = stack && !stack->isBusy()
            ? stack->createOperationHandle(IdeaNode::tr("add bibliography reference idea"), true)
            : VeltoUtil::OperationHandle();
        IdeaNode *bibliography = target->findOrCreateBibliographyIdea(referenceLayer, true);
        // Without a bibliography idea the target takes its part: the new idea starts at the
        // target's position, is placed near it and is linked to it.
        IdeaNode *anchor = bibliography ? bibliography : target;
        reference
            = IdeaNode::addBibliographyReferenceIdea(parent, referenceLayer, anchor->xy(referenceLayer));
        if (reference) {
            reference->setTitle(freeReferenceTitle(target->root()));
            reference->placeNearNode(anchor, referenceLayer);
            Document::LinkNode::addLinkBetween(parent, referenceLayer, anchor->id(), reference->id());
            reference->refreshHeadingId(referenceLayer);
            reference->setCollapsed(referenceLayer, true);
        }
    }
    // The hook runs on this way out as well, so that the call made before the creation keeps its
    // counterpart.
    if (!reference || !guardedTarget) {
        referenceHook();
        return QUuid();
    }
    setCursorPosition(cursor);
    insertReference(reference);
    referenceHook();
    // Writing the reference or the hook may have deleted the new idea, so the guarded pointer is
    // tested again before its id is read.
    if (!reference)
        return QUuid();
    const QUuid id = reference->id();
    VeltoBase::Container *container = refContainer();
    // Sent last, with the reference already in the text; a view whose container is gone passes a
    // null container id.
    emit reference->doActionSignal(id, referenceLayer, container ? container->containerId() : QUuid());
    return id;
}

} // namespace Velto::RefMan
