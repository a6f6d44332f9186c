#pragma once

#include "editors/windows/docuisubwindowwidget.h"

namespace Velto::DocUI {

class IdeaLOIView;

// The editor window of a list-of-images idea, numbered as on layer 0; a row leads to its idea on the map.
class IdeaLOIViewSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaLOIViewSubWindowWidget(QWidget *parent, Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, const QString &title);
    ~IdeaLOIViewSubWindowWidget() override;

    void showWindow() override;
    void closeWindow() override;
    void hideWindow() override;
    void setSafe() override;

    IdeaLOIView *editor() const;

private:
    QPointer<IdeaLOIView> m_editor;
};

} // namespace Velto::DocUI
