#pragma once

#include "richtext/sharedtextdocument.h"

#include <QPointer>

namespace Velto::UIUtil {

class ResourceContainer;

// A shared text document whose images and data come only from a resource store, never from files.
// When the store is also a QObject (the document object) it is held by a guarded pointer, so a
// destroyed store loads nothing instead of being used after its end.
class TextDocumentRC : public SharedTextDocument
{
    Q_OBJECT
public:
    explicit TextDocumentRC(ResourceContainer *container, QObject *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    ResourceContainer *m_plainContainer = nullptr;
    QPointer<QObject> m_guardedContainer;
};

} // namespace Velto::UIUtil
