#pragma once

// One step made in a macro of its own, then undone and redone, with the three times reported: what a
// person's edit, Ctrl+Z and Ctrl+Y cost the document.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"

#include "../stopwatch.h"

#include <QByteArray>
#include <QString>

namespace Bench {

// Runs `edit` in the macro `macro`, then undoes and redoes it; reports "<name> do", "undo" and "redo".
template <class Edit>
void timeUndoableStep(
    Velto::Document::DocumentObj &doc, const QString &macro, const QByteArray &name, Edit edit)
{
    Stopwatch watch;
    {
        const Velto::VeltoUtil::OperationHandle handle = doc.documentNode()->operationHandle(macro);
        edit();
    }
    report(name + " do", watch);
    watch.restart();
    doc.undoStack()->undo();
    report(name + " undo", watch);
    watch.restart();
    doc.undoStack()->redo();
    report(name + " redo", watch);
}

} // namespace Bench
