#pragma once

namespace Velto::VeltoUtil {
class OperationStack;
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
    virtual void clearStack() = 0;
};

} // namespace Velto::OpMan
