#pragma once

#include "editors/windows/docuisubwindowwidget.h"

namespace Velto::DocUI {

class IdeaTableEditMainWidget;

// The editor window of a table idea: the idea's table editor window body, tool bars laid out in rows
// no wider than the initial editor width.
class IdeaTableEditSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaTableEditSubWindowWidget(QWidget *parent, Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, const QString &title);
    ~IdeaTableEditSubWindowWidget() override;

    void showWindow() override;
    void closeWindow() override;
    void hideWindow() override;

    IdeaTableEditMainWidget *editor() const;

private:
    QPointer<IdeaTableEditMainWidget> m_editor;
};

} // namespace Velto::DocUI
