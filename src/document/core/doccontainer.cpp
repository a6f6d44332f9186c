/*
 * Counts a holder in and out of its document and deletes the document once no holder is left.
 */
#include "document/core/doccontainer.h"

#include "document/core/doc.h"

namespace Velto::DocLib {

DocContainer::DocContainer(Doc *doc, int kind)
    : m_kind(kind)
    , m_doc(doc)
{
    if (m_doc)
        m_doc->addContainerReference(m_kind);
}

DocContainer::~DocContainer()
{
    if (Doc *held = m_doc.data()) {
        held->releaseContainerReference(m_kind);
        if (held->totalContainerReferenceCount() == 0)
            delete held;
    }
}

Doc *DocContainer::doc() const
{
    return m_doc.data();
}

void DocContainer::setDoc(Doc *newDoc)
{
    Doc *old = m_doc.data();
    m_doc = newDoc;
    // Counted before the old one is released: if both are the same document, its count goes from 1
    // to 2 and back, never to 0.
    if (newDoc)
        newDoc->addContainerReference(m_kind);
    docChanged(old, newDoc);
    if (old) {
        old->releaseContainerReference(m_kind);
        if (old->totalContainerReferenceCount() == 0)
            delete old;
    }
}

} // namespace Velto::DocLib
