#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

namespace Velto::VeltoUtil {
class OperationStack;
}

namespace Velto::Document {

class DocumentUndoStack;

// Holds a reaction to the document's signals while an undo or redo step runs and runs it once when
// the step ends: a step that takes back thousands of selected ideas would otherwise run it per idea.
class StepDeferral
{
public:
    explicit StepDeferral(std::function<void()> atStepEnd);
    ~StepDeferral();
    StepDeferral(const StepDeferral &) = delete;
    StepDeferral &operator=(const StepDeferral &) = delete;

    // Follows the steps of `stack` (none when it is not a document's stack), with `context` as the
    // receiver of its signals; forgets the stack followed before and any reaction held for it.
    void follow(VeltoUtil::OperationStack *stack, QObject *context);
    // True while a step runs: the reaction is then due at its end, and the caller skips it now.
    bool hold();

private:
    void stepStarting();
    void stepFinished();

    std::function<void()> m_atStepEnd;
    QPointer<DocumentUndoStack> m_stack;
    QMetaObject::Connection m_starting;
    QMetaObject::Connection m_finished;
    int m_depth = 0;
    bool m_due = false;
};

} // namespace Velto::Document
