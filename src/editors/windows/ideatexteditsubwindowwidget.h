#pragma once

#include "editors/windows/docuisubwindowwidget.h"

namespace Velto::DocUI {

class IdeaTextEditMainWidget;

// The editor window of a text idea: the idea's text editor window body, tool bars laid out in rows
// no wider than the initial editor width.
class IdeaTextEditSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaTextEditSubWindowWidget(QWidget *parent, Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, const QString &title);
    ~IdeaTextEditSubWindowWidget() override;

    void showWindow() override;
    void closeWindow() override;
    void hideWindow() override;

    IdeaTextEditMainWidget *editor() const;

private:
    QPointer<IdeaTextEditMainWidget> m_editor;
};

} // namespace Velto::DocUI
