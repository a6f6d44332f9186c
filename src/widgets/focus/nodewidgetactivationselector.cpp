/*
 * Listens to the activation signals of its own base class and turns an activation into a selection
 * of the node.
 */
#include "widgets/focus/nodewidgetactivationselector.h"

#include "document/core/node.h"

namespace Velto::Document {

NodeWidgetActivationSelector::NodeWidgetActivationSelector(
    QObject *parent, Node *node, QWidget *widget, bool exclusive)
    : UIUtil::WidgetActivationSwitcher(parent, widget, nullptr, nullptr, nullptr, true)
    , m_node(node)
    , m_exclusive(exclusive)
{
    // The base was given no object, so it emits the plain signal forms connected here.
    connect(this, SIGNAL(activated()), this, SLOT(onActivated()));
    connect(this, SIGNAL(deactivated()), this, SLOT(onDeactivated()));
}

NodeWidgetActivationSelector::~NodeWidgetActivationSelector() = default;

void NodeWidgetActivationSelector::onActivated()
{
    Node *node = m_node.data();
    if (!node)
        return;
    // Clearing comes before selecting, so that it cannot undo the node's own new selection.
    if (m_exclusive) {
        if (Node *parent = node->parentNode())
            parent->clearSelection();
    }
    node->setSelected(true);
}

void NodeWidgetActivationSelector::onDeactivated()
{ }

} // namespace Velto::Document
