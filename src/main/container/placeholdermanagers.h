#pragma once

#include "app/docks/dockwidgetmanager.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindowmanager.h"
#include "app/menus/popupmenumanager.h"
#include "app/opman/operationmanager.h"
#include "app/settings/settingsuimanager.h"
#include "app/viewman/ribbonmanager.h"
#include "app/viewman/viewmanager.h"
#include "docman/filemenu/documentmanager.h"
#include "foundation/animation/animationmanagertaskif.h"
#include "main/container/placeholdermanager.h"
#include "references/service/zoteromanager.h"

// The stand-ins of the thirty feature managers, under the names of the real classes, so that the
// container's typed pointers already point at them. A module that lands removes its line here.

#define VELTO_PLACEHOLDER_MANAGER(Namespace, Class, nameText, traits)                                        \
    namespace Velto::Namespace {                                                                             \
    class Class : public VeltoApp::PlaceholderManager                                                        \
    {                                                                                                        \
    public:                                                                                                  \
        Class(int managerId, VeltoBase::Container *container)                                                \
            : VeltoApp::PlaceholderManager(managerId, container, QStringLiteral(nameText), traits)           \
        { }                                                                                                  \
    };                                                                                                       \
    }

#define VELTO_GUARD VeltoApp::PlaceholderManager::GuardsDocuments
#define VELTO_MESSAGES VeltoApp::PlaceholderManager::SendsMessagesToWindow

VELTO_PLACEHOLDER_MANAGER(CameraMan, CameraManager, "CameraManager", VELTO_GUARD | VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(IdeaStatusMan, IdeaStatusManager, "IdeaStatusManager", VELTO_GUARD | VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(RefMan, ReferenceManager, "ReferenceManager", VELTO_GUARD)
VELTO_PLACEHOLDER_MANAGER(LayerMan, LayerManager, "LayerManager", VELTO_GUARD)
VELTO_PLACEHOLDER_MANAGER(Scribble, ScribbleManager, "ScribbleManager", 0)
VELTO_PLACEHOLDER_MANAGER(ClipartViewMan, ClipartViewManager, "ClipartViewManager", VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(
    PresentationMan, PresentationManager, "PresentationManager", VELTO_GUARD | VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(TestCoachMan, TestCoachManager, "TestCoachManager", VELTO_GUARD | VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(RealCameraMan, RealCameraManager, "RealCameraManager", VELTO_GUARD)

namespace Velto::VeltoApp {

// Stands in for a view manager: in phase 0 it registers as the creator of its view, which it makes
// as an empty frame.
class ViewPlaceholderManager : public PlaceholderManager, public DocWindowMan::DocViewFrameCreator
{
    Q_OBJECT

public:
    ViewPlaceholderManager(int managerId, VeltoBase::Container *container, const QString &name, int traits,
        const QString &frameName, const QString &viewName);

    void setupActions(int phase, QMainWindow *window) override;
    DocWindowMan::DocViewFrame *createDocViewFrame(QWidget *parent, const char *name, Qt::WindowFlags flags,
        VeltoBase::Container *container, Document::DocumentObj *document) override;

private:
    QString m_frameName;
    QString m_viewName;
};

} // namespace Velto::VeltoApp

namespace Velto::TView {

class TextViewManager : public VeltoApp::ViewPlaceholderManager
{
    Q_OBJECT

public:
    TextViewManager(int managerId, VeltoBase::Container *container);
};

} // namespace Velto::TView

#undef VELTO_PLACEHOLDER_MANAGER
#undef VELTO_GUARD
#undef VELTO_MESSAGES

namespace Velto::AnimMan {

// Its task interface has no scheduler until the real manager sets up its actions.
class AnimationManager : public VeltoApp::PlaceholderManager, public AnimationManagerTaskIF
{
public:
    AnimationManager(int managerId, VeltoBase::Container *container);
    Scheduler *scheduler() const override { return nullptr; }
};

} // namespace Velto::AnimMan
