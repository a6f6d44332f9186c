#include "docman/documentmanagersingleton.h"

#include "document/core/documentobj.h"

namespace Velto::DocMan {

Document::DocumentObj *DocumentManagerSingleton::load(QWidget *, const QString &)
{
    return nullptr;
}

Document::DocumentObj *DocumentManagerSingleton::readNativeDocument(
    const QString &, const QString &, bool, bool, bool)
{
    return nullptr;
}

} // namespace Velto::DocMan
