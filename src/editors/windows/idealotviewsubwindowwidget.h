#pragma once

#include "editors/windows/docuisubwindowwidget.h"

namespace Velto::DocUI {

class IdeaLOTView;

// The editor window of a list-of-tables idea, numbered as on layer 0; a row leads to its idea on the map.
class IdeaLOTViewSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaLOTViewSubWindowWidget(QWidget *parent, Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, const QString &title);
    ~IdeaLOTViewSubWindowWidget() override;

    void showWindow() override;
    void closeWindow() override;
    void hideWindow() override;
    void setSafe() override;

    IdeaLOTView *editor() const;

private:
    QPointer<IdeaLOTView> m_editor;
};

} // namespace Velto::DocUI
