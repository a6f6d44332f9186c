#pragma once

#include "editors/windows/docuiwidget.h"
#include "widgets/windows/subwindowwidget.h"

#include <QUuid>

namespace Velto::UIUtil {
class ResourceContainer;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::DocUI {

// The separate editor window of one idea: a tool window over the idea-map view that opened it, listed
// among that window's sub-windows. Closing only hides it, so the next edit of the idea shows the same
// window again. The title follows the idea's title.
class DocUISubWindowWidget : public VeltoWidgets::SubWindowWidget, public DocUIWidget
{
    Q_OBJECT

public:
    DocUISubWindowWidget(QWidget *parent, Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, const QString &title);
    ~DocUISubWindowWidget() override;

    // Whether the opener enlarges a new window to the initial editor size.
    virtual bool wantsInitialSize() const;
    virtual void showWindow() = 0;
    virtual void closeWindow() = 0;
    virtual void hideWindow() = 0;
    // Stores input the hosted editor still holds (a title being typed).
    virtual void setSafe();

    VeltoBase::Container *container() const;
    // The idea's document as store of images and data; null once the idea is gone.
    UIUtil::ResourceContainer *resources() const;

signals:
    // A reference to an idea inside the hosted editor was clicked or double-clicked.
    void anchorClicked(const QUuid &id);
    void anchorDoubleClicked(const QUuid &id);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<VeltoBase::Container> m_container;
    UIUtil::ResourceContainer *m_resources;
};

} // namespace Velto::DocUI
