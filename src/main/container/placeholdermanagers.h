#pragma once

#include "app/opman/operationmanager.h"
#include "app/viewman/ribbonmanager.h"
#include "app/viewman/viewmanager.h"
#include "document/core/documentmanagerdocif.h"
#include "foundation/animation/animationmanagertaskif.h"
#include "main/container/placeholdermanager.h"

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

VELTO_PLACEHOLDER_MANAGER(DockWidgetMan, DockWidgetManager, "DockWidgetManager", 0)
VELTO_PLACEHOLDER_MANAGER(PopupMenuMan, PopupMenuManager, "PopupMenuManager", VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(DocWindowMan, DocWindowManager, "DocWindowManager", VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(PrintMan, PrintManager, "PrintManager", VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(CameraMan, CameraManager, "CameraManager", VELTO_GUARD | VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(EditMan, EditManager, "EditManager", VELTO_GUARD)
VELTO_PLACEHOLDER_MANAGER(FindMan, FindManager, "FindManager", VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(IdeaStatusMan, IdeaStatusManager, "IdeaStatusManager", VELTO_GUARD | VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(RefMan, ReferenceManager, "ReferenceManager", VELTO_GUARD)
VELTO_PLACEHOLDER_MANAGER(SpellMan, SpellManager, "SpellManager", VELTO_GUARD)
VELTO_PLACEHOLDER_MANAGER(HelpMan, HelpManager, "HelpManager", VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(SpeechMan, SpeechManager, "SpeechManager", VELTO_GUARD | VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(MMView, MindmapViewManager, "IdeamapViewManager", 0)
VELTO_PLACEHOLDER_MANAGER(TView, TextViewManager, "TextViewManager", VELTO_GUARD | VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(LayerMan, LayerManager, "LayerManager", VELTO_GUARD)
VELTO_PLACEHOLDER_MANAGER(Scribble, ScribbleManager, "ScribbleManager", 0)
VELTO_PLACEHOLDER_MANAGER(ClipartViewMan, ClipartViewManager, "ClipartViewManager", VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(
    PresentationMan, PresentationManager, "PresentationManager", VELTO_GUARD | VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(RemoteControlMan, RemoteControlManager, "RemoteControlManager", VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(TestCoachMan, TestCoachManager, "TestCoachManager", VELTO_GUARD | VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(PhraseBankMan, PhraseBankManager, "PhraseBankManager", VELTO_GUARD)
VELTO_PLACEHOLDER_MANAGER(RealCameraMan, RealCameraManager, "RealCameraManager", VELTO_GUARD)
VELTO_PLACEHOLDER_MANAGER(ZoteroMan, ZoteroManager, "ZoteroManager", VELTO_MESSAGES)
VELTO_PLACEHOLDER_MANAGER(TableMan, TableManager, "TableManager", VELTO_GUARD)
VELTO_PLACEHOLDER_MANAGER(SettingsUI, SettingsUIManager, "SettingsManager", VELTO_MESSAGES)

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

namespace Velto::DocMan {

// Announces the locks of the window's document to the managers that guard documents; a document
// finds it as its owner's DocumentManagerDocIF.
class DocumentManager : public VeltoApp::PlaceholderManager, public DocLib::DocumentManagerDocIF
{
    Q_OBJECT

public:
    DocumentManager(int managerId, VeltoBase::Container *container);
    bool autoSaveDocument(DocLib::Doc *doc) override;

signals:
    // Emitted with the name of the manager that locked or unlocked the current document; being the
    // interface's operations too, a document's lock reaches every guarding manager.
    void docLocked(const QString &name);
    void docUnlocked(const QString &name);
};

} // namespace Velto::DocMan
