#pragma once

#include <QPointer>
#include <QVector>

namespace Velto::VeltoUtil {
class OperationStack;
}

namespace Velto::Document {
class Node;
}

namespace Velto::OpMan {

// An object that owns an operation stack: the document, and views that forward to their document.
class OpStackContainer
{
public:
    virtual ~OpStackContainer() = default;

    // Null when there is none.
    virtual VeltoUtil::OperationStack *opStack() = 0;
    // Makes the stack and connects its signals.
    virtual void connectStack() = 0;
    virtual void checkConsistency(bool force) = 0;
    // The check after an undo or redo that reached `nodes` (or, with wholeDocument, everything) with
    // operations that changed `changes` (NodeOp::TreeChange bits); by default the forced check of the
    // whole document.
    virtual void checkConsistencyAfterStep(
        const QVector<QPointer<Document::Node>> &nodes, bool wholeDocument, int changes)
    {
        Q_UNUSED(nodes)
        Q_UNUSED(wholeDocument)
        Q_UNUSED(changes)
        checkConsistency(true);
    }
    virtual void clearStack() = 0;
};

} // namespace Velto::OpMan
