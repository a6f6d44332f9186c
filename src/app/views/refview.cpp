/*
 * Runs an installed selection function and turns the choice into calls on the view. A chosen id
 * goes to addTextReference(); with a null id, the kind decides which new idea the view is asked to
 * make. Nothing happens without a target, a container or a runner.
 */
#include "app/views/refview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"
#include "document/ideas/ideanode.h"

#include <QMainWindow>
#include <QWidget>

namespace Velto::RefMan {

namespace {

constexpr int referenceManagerId = 11;

RefSelectionRunner &selectionRunner()
{
    // A static local is built on first use, so a runner can be installed even while other static
    // objects are still being constructed.
    static RefSelectionRunner runner;
    return runner;
}

} // namespace

RefView::RefView(VeltoBase::Container *container)
    : m_container(container)
{ }

RefView::~RefView() = default;

void RefView::trackFocus(QObject *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, referenceManagerId, frame, focusWidget, flag);
}

VeltoBase::Container *RefView::refContainer() const
{
    return m_container.data();
}

void RefView::setSelectionRunner(RefSelectionRunner runner)
{
    selectionRunner() = std::move(runner);
}

bool RefView::hasSelectionRunner()
{
    return bool(selectionRunner());
}

void RefView::addReference()
{
    Document::IdeaNode *target = targetIdea();
    if (!target || !m_container || !selectionRunner())
        return;
    // The runner is copied: the dialog's event loop may see it replaced.
    const RefSelectionRunner runner = selectionRunner();
    // The three answers tell the runner which kinds of new idea this view can make.
    const RefSelection chosen
        = runner(m_container->docWindow(), target, canNewBibReference(), canNewImage(), canNewTable());
    if (!chosen.id.isNull()) {
        addTextReference(chosen.id);
        return;
    }
    switch (chosen.kind) {
    case Document::IdeaNode::ReferenceIdea:
        newBibReference();
        break;
    case Document::IdeaNode::ImageIdea:
        newImage();
        break;
    case Document::IdeaNode::TableIdea:
        newTable();
        break;
    // A null id with another kind changes nothing.
    default:
        break;
    }
}

} // namespace Velto::RefMan
