/*
 * Answers a text document's resource requests from one store, which the constructor keeps in at
 * most one of two pointers, depending on whether the store is also a QObject.
 */
#include "richtext/textdocumentrc.h"

#include "richtext/resourcecontainer.h"

namespace Velto::UIUtil {

TextDocumentRC::TextDocumentRC(ResourceContainer *container, QObject *parent)
    : SharedTextDocument(parent)
    , m_plainContainer(container)
{
    if (auto *object = dynamic_cast<QObject *>(container)) {
        m_guardedContainer = object;
        // Left set, this would still lead to the store after its destruction.
        m_plainContainer = nullptr;
    }
}

QVariant TextDocumentRC::loadResource(int type, const QUrl &name)
{
    if (m_guardedContainer) {
        if (auto *store = dynamic_cast<ResourceContainer *>(m_guardedContainer.data()))
            return store->resource(type, name);
    }
    if (m_plainContainer)
        return m_plainContainer->resource(type, name);
    return QVariant();
}

} // namespace Velto::UIUtil
