/*
 * Counts the nested steps of a document's undo stack through its start and finish signals, and
 * runs one stored callback when the outermost step ends, if hold() was called during it.
 */
#include "document/undo/stepdeferral.h"

#include "document/undo/documentundostack.h"

#include <utility>

namespace Velto::Document {

StepDeferral::StepDeferral(std::function<void()> atStepEnd)
    : m_atStepEnd(std::move(atStepEnd))
{ }

StepDeferral::~StepDeferral()
{
    // The connected lambdas capture this, and their context object may outlive it.
    QObject::disconnect(m_starting);
    QObject::disconnect(m_finished);
}

void StepDeferral::follow(VeltoUtil::OperationStack *stack, QObject *context)
{
    QObject::disconnect(m_starting);
    QObject::disconnect(m_finished);
    m_depth = 0;
    m_due = false;
    m_stack = qobject_cast<DocumentUndoStack *>(stack);
    if (!m_stack || !context)
        return;
    m_starting
        = QObject::connect(m_stack, &DocumentUndoStack::stepStarting, context, [this] { stepStarting(); });
    m_finished
        = QObject::connect(m_stack, &DocumentUndoStack::stepFinished, context, [this] { stepFinished(); });
}

bool StepDeferral::hold()
{
    if (m_depth <= 0)
        return false;
    m_due = true;
    return true;
}

void StepDeferral::stepStarting()
{
    ++m_depth;
}

void StepDeferral::stepFinished()
{
    // With two nested steps the first finish only lowers the depth from 2 to 1.
    if (m_depth <= 0 || --m_depth > 0 || !m_due)
        return;
    m_due = false;
    if (m_atStepEnd)
        m_atStepEnd();
}

} // namespace Velto::Document
