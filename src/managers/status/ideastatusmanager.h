#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QPointer>

#include <memory>

class QMenu;

namespace Velto::IdeaStatusMan {

class IdeaStatusToolButtonMenu;
class IdeaStatusView;

struct IdeaStatusManagerUIWidgets
{
    QPointer<IdeaStatusToolButtonMenu> button;
};

// The status button of a document window's Tools tool bar: lists the focused view's document's
// status markers; a choice gives that status to the view's selected ideas, and the face shows the
// status they share.
class IdeaStatusManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int ideaStatusFeature = 105;
    static constexpr int statusButtonFeature = 106;

    IdeaStatusManager(int managerId, VeltoBase::Container *container);
    ~IdeaStatusManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void managedViewActivated(QObject *view) override;
    void managedViewDeactivated(QObject *view) override;

    IdeaStatusToolButtonMenu *button() const;
    IdeaStatusView *currentStatusView() const;

public slots:
    void updateButtons() override;
    void setIdeaStatus(int status);
    void docLocked(const QString &owner);
    void docUnlocked(const QString &owner);

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void updateButtons(IdeaStatusView *view, IdeaStatusManagerUIWidgets *record);
    void detach();

    QPointer<QObject> m_current;
    std::unique_ptr<IdeaStatusManagerUIWidgets> m_widgets;
};

} // namespace Velto::IdeaStatusMan
