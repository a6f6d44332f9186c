/*
 * Holds weak pointers to documents in numbered slots; a slot reads null once its document is
 * unregistered or destroyed, so lookups test each pointer first.
 */
#include "document/core/docregistrysingleton.h"

#include "document/core/doc.h"

#include <QDir>

namespace Velto::DocLib {

DocRegistrySingleton::~DocRegistrySingleton() = default;

int DocRegistrySingleton::registerDoc(Doc *doc)
{
    // With slots A, null, C the new document gets 1; with A, B it is appended as 2.
    for (int i = 0; i < m_docs.size(); ++i) {
        if (!m_docs.at(i)) {
            m_docs[i] = doc;
            return i;
        }
    }
    m_docs.append(doc);
    return m_docs.size() - 1;
}

void DocRegistrySingleton::unregisterDoc(Doc *doc)
{
    // Slots are emptied, not removed, since removal would shift the numbers of later documents.
    for (QPointer<Doc> &slot : m_docs) {
        if (slot.data() == doc)
            slot = nullptr;
    }
    // Emitted after clearing, so directly connected receivers no longer find the document here.
    emit docUnregistered(doc ? doc->autoSaveFileName() : QString());
}

Doc *DocRegistrySingleton::findByFileName(const QString &name) const
{
    const QString wanted = QDir::toNativeSeparators(name);
    for (const QPointer<Doc> &doc : m_docs) {
        if (doc && QDir::toNativeSeparators(doc->fileName()) == wanted)
            return doc;
    }
    return nullptr;
}

Doc *DocRegistrySingleton::findById(const QUuid &id) const
{
    for (const QPointer<Doc> &doc : m_docs) {
        if (doc && doc->id() == id)
            return doc;
    }
    return nullptr;
}

} // namespace Velto::DocLib
