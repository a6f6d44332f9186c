#pragma once

#include "document/core/doc.h"

// Holds a document like its window does, so that a view frame letting it go never deletes a document
// the test owns.
class DocPin
{
public:
    explicit DocPin(Velto::DocLib::Doc *doc)
        : m_doc(doc)
    {
        m_doc->addContainerReference(Velto::DocLib::Doc::DocumentWindow);
    }
    ~DocPin() { m_doc->releaseContainerReference(Velto::DocLib::Doc::DocumentWindow); }
    DocPin(const DocPin &) = delete;
    DocPin &operator=(const DocPin &) = delete;

private:
    Velto::DocLib::Doc *m_doc;
};
