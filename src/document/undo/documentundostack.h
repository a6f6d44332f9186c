#pragma once

#include "document/undo/undostack.h"

#include <QPointer>
#include <QVector>

namespace Velto::OpMan {
class OpStackContainer;
}

namespace Velto::Document {

class Node;

// A document's undo stack: after every undo and redo the document checks its consistency over the
// nodes the step reached. The repairs of that check are part of the step just undone or redone, so
// they are never recorded: a recorded edit there would end the redo history.
class DocumentUndoStack : public OpMan::UndoStack
{
    Q_OBJECT

public:
    // `document` is the QObject parent when it is one.
    explicit DocumentUndoStack(OpMan::OpStackContainer *document, QObject *owner = nullptr);

    void redo() override;
    void undo() override;
    void endMacro() override;

signals:
    // The outermost macro is about to close: what waits for its end can still join it.
    void outermostMacroClosing();
    // Around each undo and redo, its consistency check included: a view can take what the step
    // made as one change instead of following every value of every node it made again.
    void stepStarting();
    void stepFinished();

private:
    void checkDocument(const QVector<QPointer<Node>> &nodes, bool wholeDocument, int changes);

    OpMan::OpStackContainer *m_document;
};

} // namespace Velto::Document
