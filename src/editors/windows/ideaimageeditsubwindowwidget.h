/*
 * Declares the window around an image idea's editor; openers can drive it through the virtual
 * calls of DocUISubWindowWidget without knowing the editor's type.
 */
#pragma once

#include "editors/windows/docuisubwindowwidget.h"

namespace Velto::DocUI {

class IdeaImageEdit;

// The editor window of an image idea.
class IdeaImageEditSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaImageEditSubWindowWidget(QWidget *parent, Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, const QString &title);
    ~IdeaImageEditSubWindowWidget() override;

    void showWindow() override;
    void closeWindow() override;
    void hideWindow() override;
    void setSafe() override;

    // Null once the editor is destroyed, so check it before use.
    IdeaImageEdit *editor() const;

private:
    QPointer<IdeaImageEdit> m_editor;
};

} // namespace Velto::DocUI
