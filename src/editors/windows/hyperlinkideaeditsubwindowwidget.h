#pragma once

#include "editors/windows/docuisubwindowwidget.h"

namespace Velto::DocUI {

class HyperlinkIdeaEdit;

// The editor window of a hyperlink idea. It keeps the size its editor asks for.
class HyperlinkIdeaEditSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    HyperlinkIdeaEditSubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
        VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title);
    ~HyperlinkIdeaEditSubWindowWidget() override;

    bool wantsInitialSize() const override;
    void showWindow() override;
    void closeWindow() override;
    void hideWindow() override;
    void setSafe() override;

    HyperlinkIdeaEdit *editor() const;

private:
    QPointer<HyperlinkIdeaEdit> m_editor;
};

} // namespace Velto::DocUI
