/*
 * Hooks a watcher to the variable-change signal of the root node that owns it and doubles as its
 * variable container.
 */
#include "document/core/documentsettingswatcher.h"

#include "document/core/rootnode.h"

namespace Velto::Document {

// A null root leaves the watcher without parent, container or connection.
DocumentSettingsWatcher::DocumentSettingsWatcher(RootNode *root)
    : QObject(root)
    , m_variables(root)
{
    setObjectName(QStringLiteral("DocumentSettingsWatcher"));
    if (root)
        connect(root, qOverload<int, const QString &>(&RootNode::variableChanged), this,
            &DocumentSettingsWatcher::handleVariableChanged);
}

DocumentSettingsWatcher::~DocumentSettingsWatcher() = default;

void DocumentSettingsWatcher::handleVariableChanged(int, const QString &)
{ }

} // namespace Velto::Document
