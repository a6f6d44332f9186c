/*
 * Runs the phrase dialog through an installed function and hands the result to the view's virtual
 * methods. The function pointer is shared by the whole process; without it or the container, the
 * given geometry comes back unchanged.
 */
#include "app/views/phrasebankview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::PhraseBankMan {

namespace {
constexpr int PhraseBankViewManagerId = 23;
PhraseBankView::DialogRunner dialogRunner = nullptr;
} // namespace

void PhraseBankView::setDialogRunner(DialogRunner runner)
{
    dialogRunner = runner;
}

PhraseBankView::PhraseBankView(VeltoBase::Container *container)
    : m_container(container)
{ }

PhraseBankView::~PhraseBankView() = default;

QRect PhraseBankView::showPhraseBankDialog(const QRect &geometry)
{
    if (!m_container || !dialogRunner)
        return geometry;
    const PhraseBankChoice choice = dialogRunner(m_container, phrasePath(), geometry);
    // A phrase takes its path along to insertPhrase(); a path alone is only recorded, and when
    // both are empty the view is left as it was.
    if (!choice.phrase.isEmpty())
        insertPhrase(choice.phrase, choice.path);
    else if (!choice.path.isEmpty())
        setPhrasePath(choice.path);
    return choice.geometry;
}

void PhraseBankView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, PhraseBankViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::PhraseBankMan
