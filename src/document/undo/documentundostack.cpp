/*
 * Wraps each undo and redo in a pair of signals and follows it with a consistency check limited to
 * what the step reached.
 */
#include "document/undo/documentundostack.h"

#include "document/undo/nodeop.h"
#include "document/undo/opstackcontainer.h"

#include <QScopeGuard>

namespace Velto::Document {

// Only the owner is handed to the base class. The document is kept as a plain pointer, so it must
// outlive the last undo or redo.
DocumentUndoStack::DocumentUndoStack(OpMan::OpStackContainer *document, QObject *owner)
    : UndoStack(owner)
    , m_document(document)
{ }

void DocumentUndoStack::redo()
{
    emit stepStarting();
    // The guard emits stepFinished on every way out, after the check and also when something
    // throws, so listeners always get the pair.
    const auto finished = qScopeGuard([this] { emit stepFinished(); });
    QVector<QPointer<Document::Node>> nodes;
    bool wholeDocument = false;
    int changes = 0;
    {
        // Must exist before the step runs to see its nodes. The results are copied out because it
        // ends with this block, before the check begins.
        const ReachedNodes reached;
        UndoStack::redo();
        nodes = reached.nodes();
        wholeDocument = reached.wholeDocument();
        changes = reached.changes();
    }
    checkDocument(nodes, wholeDocument, changes);
}

void DocumentUndoStack::undo()
{
    emit stepStarting();
    const auto finished = qScopeGuard([this] { emit stepFinished(); });
    QVector<QPointer<Document::Node>> nodes;
    bool wholeDocument = false;
    int changes = 0;
    {
        const ReachedNodes reached;
        UndoStack::undo();
        nodes = reached.nodes();
        wholeDocument = reached.wholeDocument();
        changes = reached.changes();
    }
    checkDocument(nodes, wholeDocument, changes);
}

void DocumentUndoStack::checkDocument(const QVector<QPointer<Node>> &nodes, bool wholeDocument, int changes)
{
    if (!m_document)
        return;
    // Raising the count marks the stack as busy, which keeps repairs unrecorded. From 0 it goes to
    // 1 and back to 0, also on an exception; left raised, later edits would go unrecorded too.
    const int wasRunning = running();
    setRunning(wasRunning + 1);
    try {
        m_document->checkConsistencyAfterStep(nodes, wholeDocument, changes);
    } catch (...) {
        setRunning(wasRunning);
        throw;
    }
    setRunning(wasRunning);
}

void DocumentUndoStack::endMacro()
{
    // At depth 1 this call closes the last open macro; at depth 2 it closes an inner one and stays
    // silent. The signal comes before the base call so that directly connected slots can still add
    // to the macro.
    if (macroDepth() == 1)
        emit outermostMacroClosing();
    UndoStack::endMacro();
}

} // namespace Velto::Document
