#pragma once

#include "editors/windows/docuisubwindowwidget.h"

namespace Velto::DocUI {

class IdeaBibRefEdit;

// The editor window of a reference idea, with the title row.
class IdeaBibRefEditSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaBibRefEditSubWindowWidget(QWidget *parent, Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, const QString &title);
    ~IdeaBibRefEditSubWindowWidget() override;

    void showWindow() override;
    void closeWindow() override;
    void hideWindow() override;
    void setSafe() override;

    IdeaBibRefEdit *editor() const;

private:
    QPointer<IdeaBibRefEdit> m_editor;
};

} // namespace Velto::DocUI
