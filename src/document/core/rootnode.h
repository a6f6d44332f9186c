#pragma once

#include "document/core/node.h"
#include "foundation/settings/variablecontainer.h"

#include <QMap>
#include <QVariant>

namespace Velto::Document {

// The top of a document's tree and the store of the document variables: named values that belong to
// the document rather than to one node. Writes through the container interface are undoable; a name
// the document does not hold is read from the document settings' container, then from the
// application settings.
class RootNode : public Node, public Util::VariableContainer
{
    Q_OBJECT

public:
    explicit RootNode(const QUuid &id = QUuid());
    ~RootNode() override;

    int type() const override;
    // Paths below the root stay as they are.
    void makePathsRelative(const QString &folder) override;
    void appendRebuildOps(NodeOpVector &ops) override;
    void accept(NodeActor &actor) override;
    void acceptMutable(NodeActor &actor) override;
    RootNode *clone() const;
    // The base reading, then the document variables from the "Variable" elements.
    void readXml(
        const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC) override;

    using Util::VariableContainer::addValue;
    using Util::VariableContainer::contains;
    using Util::VariableContainer::peekContains;
    using Util::VariableContainer::peekValue;
    using Util::VariableContainer::removeValue;
    using Util::VariableContainer::setValue;
    using Util::VariableContainer::value;

    // The stored value; else the document settings' value when they hold the name; else the
    // application setting.
    QVariant value(const QString &name) override;
    // As value(), for containers that read through this one: the document settings' container is
    // asked whenever it is another container. Nothing is stored here.
    QVariant peekValue(const QString &name) override;
    bool contains(const QString &name) override;
    bool peekContains(const QString &name) override;
    // Each records one operation; nothing for a name already held (add), an equal value (set) or
    // an absent name (remove).
    void addValue(const QString &name, const QString &changedName, const QVariant &value) override;
    void setValue(const QString &name, const QString &changedName, const QVariant &value) override;
    void removeValue(const QString &name, const QString &changedName) override;
    QStringList names() override;

    void addVariable_p(const QString &name, const QString &changedName, const QVariant &value);
    void setVariable_p(const QString &name, const QString &changedName, const QVariant &value);
    void removeVariable_p(const QString &name, const QString &changedName);

    // The root's branch of deleteChild: one undo step on the parent; a root without parent stays.
    static void deleteRoot(RootNode *root);

signals:
    void variableChanged(const QString &name);
    void variableChanged(int containerId);
    void variableChanged(int containerId, const QString &name);
    void variableRemoved(const QString &name);
    void variableAdded(const QString &name);

private:
    // The document settings' container when it exists and is not this one.
    Util::VariableContainer *settingsContainer() const;
    void emitVariableChanged(const QString &name, const QString &changedName);

    QMap<QString, QVariant> m_variables;
};

} // namespace Velto::Document
