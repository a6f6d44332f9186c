#pragma once

#include "document/undo/undostack.h"

namespace Velto::OpMan {
class OpStackContainer;
}

namespace Velto::Document {

// A document's undo stack: after every undo and redo the document checks its consistency.
class DocumentUndoStack : public OpMan::UndoStack
{
    Q_OBJECT

public:
    // `document` is the QObject parent when it is one.
    explicit DocumentUndoStack(OpMan::OpStackContainer *document, QObject *owner = nullptr);

    void redo() override;
    void undo() override;

private:
    OpMan::OpStackContainer *m_document;
};

} // namespace Velto::Document
