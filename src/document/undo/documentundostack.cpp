#include "document/undo/documentundostack.h"

#include "document/undo/opstackcontainer.h"

namespace Velto::Document {

DocumentUndoStack::DocumentUndoStack(OpMan::OpStackContainer *document, QObject *owner)
    : UndoStack(owner)
    , m_document(document)
{ }

void DocumentUndoStack::redo()
{
    UndoStack::redo();
    checkDocument();
}

void DocumentUndoStack::undo()
{
    UndoStack::undo();
    checkDocument();
}

void DocumentUndoStack::checkDocument()
{
    if (!m_document)
        return;
    const int wasRunning = running();
    setRunning(wasRunning + 1);
    try {
        m_document->checkConsistency(true);
    } catch (...) {
        setRunning(wasRunning);
        throw;
    }
    setRunning(wasRunning);
}

void DocumentUndoStack::endMacro()
{
    if (macroDepth() == 1)
        emit outermostMacroClosing();
    UndoStack::endMacro();
}

} // namespace Velto::Document
