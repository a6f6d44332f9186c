#pragma once

#include "editors/windows/docuisubwindowwidget.h"

namespace Velto::DocUI {

class IdeaBibView;

// The editor window of a bibliography idea; a row leads to its idea on the map.
class IdeaBibViewSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaBibViewSubWindowWidget(QWidget *parent, Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, const QString &title);
    ~IdeaBibViewSubWindowWidget() override;

    void showWindow() override;
    void closeWindow() override;
    void hideWindow() override;
    void setSafe() override;

    IdeaBibView *editor() const;

private:
    QPointer<IdeaBibView> m_editor;
};

} // namespace Velto::DocUI
