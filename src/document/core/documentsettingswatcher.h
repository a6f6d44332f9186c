#pragma once

#include <QObject>

namespace Velto::Util {
class VariableContainer;
}

namespace Velto::Document {

class RootNode;

// Listens to the document variables of a root node (its QObject parent).
class DocumentSettingsWatcher : public QObject
{
    Q_OBJECT

public:
    explicit DocumentSettingsWatcher(RootNode *root);
    ~DocumentSettingsWatcher() override;

    Util::VariableContainer *variables() const { return m_variables; }

private slots:
    void handleVariableChanged(int containerId, const QString &name);

private:
    Util::VariableContainer *m_variables;
};

} // namespace Velto::Document
