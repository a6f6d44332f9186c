#pragma once

#include "widgets/focus/widgetactivationswitcher.h"

#include <QPointer>

namespace Velto::Document {

class Node;

// Ties an editor widget to a document node: when the editor gains focus activation the node becomes
// selected, so the idea map and the other views follow the editor the user is typing in. Exclusive
// selection deselects the node's siblings first. Leaving the editor keeps the selection; once the
// node is deleted activations are ignored.
class NodeWidgetActivationSelector : public UIUtil::WidgetActivationSwitcher
{
    Q_OBJECT

public:
    NodeWidgetActivationSelector(QObject *parent, Node *node, QWidget *widget, bool exclusive);
    ~NodeWidgetActivationSelector() override;

private slots:
    void onActivated();
    void onDeactivated();

private:
    QPointer<Node> m_node;
    bool m_exclusive;
};

} // namespace Velto::Document
