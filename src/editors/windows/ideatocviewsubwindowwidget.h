#pragma once

#include "editors/windows/docuisubwindowwidget.h"

namespace Velto::DocUI {

class IdeaTOCView;

// The editor window of a table-of-contents idea, showing layer 0; a row leads to its idea on the map.
class IdeaTOCViewSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaTOCViewSubWindowWidget(QWidget *parent, Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, const QString &title);
    ~IdeaTOCViewSubWindowWidget() override;

    void showWindow() override;
    void closeWindow() override;
    void hideWindow() override;
    void setSafe() override;

    IdeaTOCView *editor() const;

private:
    QPointer<IdeaTOCView> m_editor;
};

} // namespace Velto::DocUI
