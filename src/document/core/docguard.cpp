/*
 * Finds a container's current document through one resolver shared by all guards, then reads or
 * changes that document's lock under the guard's name. Until a resolver is installed no document
 * is found, so nothing counts as locked and locking fails.
 */
#include "document/core/docguard.h"

#include "document/core/doc.h"

namespace Velto::DocLib {

namespace {

DocGuard::CurrentDocumentResolver &resolver()
{
    // Created on first use, so it exists even when called during static initialisation.
    static DocGuard::CurrentDocumentResolver installed;
    return installed;
}

} // namespace

void DocGuard::setCurrentDocumentResolver(CurrentDocumentResolver currentDocument)
{
    resolver() = std::move(currentDocument);
}

DocGuard::DocGuard(QObject *container, const QString &name)
    : m_name(name)
    , m_container(container)
{ }

DocGuard::~DocGuard() = default;

Doc *DocGuard::currentDocument() const
{
    if (!m_container || !resolver())
        return nullptr;
    return resolver()(m_container);
}

bool DocGuard::isDocLocked() const
{
    const Doc *doc = currentDocument();
    return doc && (!doc->lockOwner().isNull() || doc->isLocked());
}

bool DocGuard::isLockedByMe() const
{
    const Doc *doc = currentDocument();
    // isDocLocked comes first because it is false without a document, which keeps the null pointer
    // from being used.
    return isDocLocked() && doc->lockOwner() == m_name;
}

bool DocGuard::lockDoc()
{
    Doc *doc = currentDocument();
    if (!doc || !doc->lockOwner().isNull() || doc->isLocked())
        return false;
    return doc->lock(m_name);
}

bool DocGuard::unlockDoc()
{
    Doc *doc = currentDocument();
    return doc && doc->unlock(m_name);
}

} // namespace Velto::DocLib
