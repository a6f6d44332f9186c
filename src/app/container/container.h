#pragma once

#include <QObject>
#include <QUuid>

class QMainWindow;

// The managers live in the feature modules above this one; the container only points at them.
namespace Velto::AnimMan {
class AnimationManager;
class AnimationManagerTaskIF;
} // namespace Velto::AnimMan
namespace Velto::CameraMan {
class CameraManager;
}
namespace Velto::ClipartViewMan {
class ClipartViewManager;
}
namespace Velto::DocLib {
class DocumentManagerDocIF;
}
namespace Velto::DocMan {
class DocumentManager;
}
namespace Velto::DocWindowMan {
class DocWindowManager;
}
namespace Velto::DockWidgetMan {
class DockWidgetManager;
}
namespace Velto::EditMan {
class EditManager;
class EditManagerIF;
} // namespace Velto::EditMan
namespace Velto::FindMan {
class FindManager;
}
namespace Velto::HelpMan {
class HelpManager;
}
namespace Velto::IdeaStatusMan {
class IdeaStatusManager;
}
namespace Velto::LayerMan {
class LayerManager;
}
namespace Velto::MMView {
class MindmapViewManager;
}
namespace Velto::OpMan {
class OperationManager;
}
namespace Velto::PhraseBankMan {
class PhraseBankManager;
}
namespace Velto::PopupMenuMan {
class PopupMenuManager;
}
namespace Velto::PresentationMan {
class PresentationManager;
}
namespace Velto::PrintMan {
class PrintManager;
class PrintManagerIF;
} // namespace Velto::PrintMan
namespace Velto::RealCameraMan {
class RealCameraManager;
}
namespace Velto::RefMan {
class ReferenceManager;
}
namespace Velto::RemoteControlMan {
class RemoteControlManager;
}
namespace Velto::RibbonMan {
class RibbonManager;
}
namespace Velto::Scribble {
class ScribbleManager;
}
namespace Velto::SettingsUI {
class SettingsUIManager;
}
namespace Velto::SpeechMan {
class SpeechManager;
}
namespace Velto::SpellMan {
class SpellManager;
class SpellManagerIF;
} // namespace Velto::SpellMan
namespace Velto::TableMan {
class TableManager;
}
namespace Velto::TestCoachMan {
class TestCoachManager;
}
namespace Velto::TView {
class TextViewManager;
}
namespace Velto::ViewMan {
class ViewManager;
}
namespace Velto::ZoteroMan {
class ZoteroManager;
}

namespace Velto::VeltoBase {

// The per-window container: one instance of each of the thirty feature managers of a document
// window. Modules reach another manager of the same window through the typed pointers, which the
// implementation fills as it creates the managers. Broadcasts run in manager-id order and skip
// managers that were deleted.
class Container : public QObject
{
    Q_OBJECT

public:
    explicit Container(QObject *parent = nullptr);
    ~Container() override;

    QUuid containerId() const { return m_containerId; }

    // The document window; null before it was set and once it is gone.
    virtual QMainWindow *docWindow() const = 0;
    // The same window as docWindow().
    virtual QMainWindow *mainWindow() const = 0;
    virtual void setDocWindow(QMainWindow *window) = 0;

    virtual void createManagers();
    virtual void setupActions(QMainWindow *window);
    virtual void releaseWindow();
    virtual void initManagers();
    virtual void windowClosing();
    virtual void notifyManagedViewActivated(QObject *view);
    virtual void notifyManagedViewDeactivated(QObject *view);
    virtual void attachMainWindow(QMainWindow *window);
    // The manager of the id as a plain object, for connections by signal and slot names between
    // modules that cannot see each other's classes; null when there is none.
    virtual QObject *managerObject(int managerId) const;

    AnimMan::AnimationManager *animationManager = nullptr;
    AnimMan::AnimationManagerTaskIF *animationManagerTaskIF = nullptr;
    RefMan::ReferenceManager *referenceManager = nullptr;
    CameraMan::CameraManager *cameraManager = nullptr;
    ClipartViewMan::ClipartViewManager *clipartViewManager = nullptr;
    DocMan::DocumentManager *documentManager = nullptr;
    DocLib::DocumentManagerDocIF *documentManagerDocIF = nullptr;
    DocWindowMan::DocWindowManager *docWindowManager = nullptr;
    EditMan::EditManager *editManager = nullptr;
    // The edit manager as the views reach it.
    EditMan::EditManagerIF *editManagerIF = nullptr;
    FindMan::FindManager *findManager = nullptr;
    IdeaStatusMan::IdeaStatusManager *ideaStatusManager = nullptr;
    PrintMan::PrintManager *printManager = nullptr;
    // The print manager as the views reach it.
    PrintMan::PrintManagerIF *printManagerIF = nullptr;
    OpMan::OperationManager *operationManager = nullptr;
    SpellMan::SpellManager *spellManager = nullptr;
    // The spell manager as the views and the settings dialog reach it.
    SpellMan::SpellManagerIF *spellManagerIF = nullptr;
    HelpMan::HelpManager *helpManager = nullptr;
    SpeechMan::SpeechManager *speechManager = nullptr;
    MMView::MindmapViewManager *mindmapViewManager = nullptr;
    TView::TextViewManager *textViewManager = nullptr;
    TableMan::TableManager *tableManager = nullptr;
    DockWidgetMan::DockWidgetManager *dockWidgetManager = nullptr;
    PopupMenuMan::PopupMenuManager *popupMenuManager = nullptr;
    Scribble::ScribbleManager *scribbleManager = nullptr;
    PresentationMan::PresentationManager *presentationManager = nullptr;
    TestCoachMan::TestCoachManager *testCoachManager = nullptr;
    SettingsUI::SettingsUIManager *settingsUIManager = nullptr;
    RealCameraMan::RealCameraManager *realCameraManager = nullptr;
    RemoteControlMan::RemoteControlManager *remoteControlManager = nullptr;
    PhraseBankMan::PhraseBankManager *phraseBankManager = nullptr;
    ViewMan::ViewManager *viewManager = nullptr;
    LayerMan::LayerManager *layerManager = nullptr;
    ZoteroMan::ZoteroManager *zoteroManager = nullptr;
    RibbonMan::RibbonManager *ribbonManager = nullptr;

private:
    QUuid m_containerId;
};

} // namespace Velto::VeltoBase
