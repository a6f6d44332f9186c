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
    if (m_document)
        m_document->checkConsistency(true);
}

void DocumentUndoStack::undo()
{
    UndoStack::undo();
    if (m_document)
        m_document->checkConsistency(true);
}

} // namespace Velto::Document
