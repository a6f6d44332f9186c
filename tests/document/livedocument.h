#pragma once

#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/rootnode.h"

// A new document with its skeleton, live like one the document manager has finished loading.
class LiveDocument : public Velto::Document::DocumentObj
{
public:
    explicit LiveDocument(QObject *owner = nullptr)
        : DocumentObj(owner)
    {
        initNewDocument();
        setState(2);
    }
    // A node change as the tree reports it.
    void report(int flags) { emit rootNode()->nodeChanged(flags); }
};
