/*
 * Links the focused document view of a window with the camera window. Focus changes set
 * m_cameraView, and changes in that view, the clipboard or the document lock lead to
 * updateButtons(), which enables or disables the camera action. showCamera() keeps the current
 * view as m_photoView and registers this manager as the photo target; the singleton later calls
 * handleImageCaptured() with the picture. setupActions() needs phase 0 before phase 1, since the
 * first makes the action that the second puts into tool bar and menu.
 */
#include "tools/camera/realcameramanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/views/realcameraview.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"
#include "icons/icondatabase.h"
#include "tools/camera/camera.h"
#include "tools/camera/realcameramanagersingleton.h"
#include "widgets/piemenu/piemenu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace Velto::RealCameraMan {

namespace {

constexpr int editDocumentFeature = 77;
constexpr int realCameraFeature = 73;
constexpr int toolsMenu = 3;
constexpr int documentManagerId = 2;

// Both features must be enabled. Otherwise setupActions() makes no action, cameraAction stays
// null, and the methods that would change it test for that.
bool cameraFeatures()
{
    return FeatureMan::FeatureManager::isFeatureEnabled(editDocumentFeature)
        && FeatureMan::FeatureManager::isFeatureEnabled(realCameraFeature);
}

} // namespace

RealCameraManager::RealCameraManager(int id, VeltoBase::Container *container)
    : VeltoBase::Manager(id, container)
    , DocLib::DocGuard(container, tr("RealCameraManager"))
    , m_widgets(new RealCameraManagerUIWidgets)
{
    RealCameraManagerSingleton::instance();
}

RealCameraManager::~RealCameraManager()
{
    // Frees only the struct; the action itself is a child of the main window.
    delete m_widgets;
}

QString RealCameraManager::name() const
{
    return tr("RealCameraManager");
}

void RealCameraManager::announce()
{
    VeltoBase::Manager::announce();
}

QAction *RealCameraManager::cameraAction() const
{
    return m_widgets->cameraAction;
}

RealCameraView *RealCameraManager::cameraView() const
{
    // A destroyed view has already turned the QPointer null, and the cast of null gives null, so
    // callers have just one case to test.
    return dynamic_cast<RealCameraView *>(m_cameraView.data());
}

RealCameraView *RealCameraManager::photoView() const
{
    return dynamic_cast<RealCameraView *>(m_photoView.data());
}

void RealCameraManager::setupActions(int phase, QMainWindow *window)
{
    if (!window || !cameraFeatures())
        return;
    if (phase == 0) {
        IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
        auto *action
            = new QAction(icons ? icons->icon(QStringLiteral("camera")) : QIcon(), tr("C&amera"), window);
        action->setObjectName(QStringLiteral("realcamera"));
        action->setWhatsThis(tr("Open camera control to take a photo with the built-in camera."));
        connect(action, &QAction::triggered, this, &RealCameraManager::showCamera);
        // Stays disabled until updateButtons() finds a view that takes an image.
        action->setEnabled(false);
        m_widgets->cameraAction = action;
    } else if (phase == 1 && m_widgets->cameraAction) {
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTools, window))
            bar->addAction(m_widgets->cameraAction);
        if (QMenu *menu = VeltoBase::windowMenu(container(), toolsMenu, window))
            menu->addAction(m_widgets->cameraAction);
    }
}

void RealCameraManager::connectManagers()
{
    if (!container())
        return;
    // The document manager lies in a module above this one: reached by id and signal names.
    if (QObject *documentManager = container()->managerObject(documentManagerId)) {
        // The unique connection keeps a repeated call of connectManagers() from delivering each
        // lock change twice.
        connect(documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)),
            Qt::UniqueConnection);
        connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)),
            Qt::UniqueConnection);
    }
}

void RealCameraManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, qOverload<>(&RealCameraManager::updateButtons),
            Qt::UniqueConnection);
}

void RealCameraManager::docLocked(const QString &owner)
{
    // name() gives the same translated text that the constructor hands to DocGuard. The comparison
    // relies on the two staying alike.
    if (owner != name())
        updateButtons();
}

void RealCameraManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void RealCameraManager::updateButtons()
{
    updateButtons(cameraView(), m_widgets);
}

void RealCameraManager::updateButtons(RealCameraView *view, RealCameraManagerUIWidgets *widgets)
{
    if (!widgets || !widgets->cameraAction)
        return;
    // A view that accepts images in a document locked by another owner gives true && (false ||
    // false), so the action is off. With the lock held by this manager the last term is true and
    // the action is on.
    widgets->cameraAction->setEnabled(view && view->canAddImage() && (!isDocLocked() || isLockedByMe()));
}

void RealCameraManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // Focus on an object that is no camera view leaves m_cameraView as it is.
    if (!object || object == m_cameraView.data() || !dynamic_cast<RealCameraView *>(object))
        return;
    // Otherwise the former view's changes would go on calling updateButtons(), and a return to it
    // would connect its signals a second time.
    if (m_cameraView)
        disconnect(m_cameraView, nullptr, this, nullptr);
    const QMetaObject *meta = object->metaObject();
    // Views without these signals are followed all the same.
    for (const char *signal :
        { "selectionChanged()", "textChanged()", "cursorPositionChanged()", "stateChanged()" }) {
        // "2" is the prefix that the SIGNAL macro puts before a signature, needed here because the
        // signal's name is only known at run time. The index test avoids a failing connect.
        if (meta->indexOfSignal(signal) >= 0)
            connect(object, (QByteArray("2") + signal).constData(), this, SLOT(updateButtons()));
    }
    m_cameraView = object;
    updateButtons();
}

void RealCameraManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (!dynamic_cast<RealCameraView *>(object))
        return;
    // Removes what activation connected, so that activating the same view again does not double
    // the calls.
    disconnect(object, nullptr, this, nullptr);
    m_cameraView = nullptr;
}

void RealCameraManager::focusObjectChanged(QObject *object)
{
    if (object && object == m_cameraView.data())
        updateButtons();
}

void RealCameraManager::focusObjectUpdated(QObject *object)
{
    if (object && object == m_cameraView.data() && m_widgets->cameraAction)
        m_widgets->cameraAction->setEnabled(false);
}

void RealCameraManager::showCamera()
{
    if (signalsBlocked() || !cameraView())
        return;
    // Kept apart from m_cameraView, which moves with the focus while the camera window is open.
    m_photoView = m_cameraView;
    RealCameraManagerSingleton *owner = RealCameraManagerSingleton::instance();
    // Set before the window is shown, so that a new photo cannot go to the target of an earlier
    // call.
    owner->setPhotoTarget(this);
    Camera *window = owner->camera();
    window->show();
    window->raise();
    window->activateWindow();
}

bool RealCameraManager::isAcceptablePhoto(const QImage &image)
{
    // A picture of 16384 by 16384 passes both side tests, and its 268435456 pixels must then still
    // be within maxImagePixels. One of 16385 by 1 fails by its width alone.
    return !image.isNull() && image.width() <= maximumPhotoSide && image.height() <= maximumPhotoSide
        && qint64(image.width()) * image.height() <= UIUtil::maxImagePixels;
}

bool RealCameraManager::canAddTo(QObject *viewObject)
{
    // Tested afresh for each photo, because the view may have gone or the document may have been
    // locked while the camera window was open. A destroyed view arrives as null and gives false.
    auto *view = dynamic_cast<RealCameraView *>(viewObject);
    return view && view->canAddImage() && (!isDocLocked() || isLockedByMe());
}

bool RealCameraManager::handleImageCaptured(const QImage &image)
{
    if (!isAcceptablePhoto(image) || !canAddTo(m_photoView.data()))
        return false;
    // photoView() is not null here: canAddTo() has just made the same cast on the same object.
    photoView()->addImage(image);
    return true;
}

void RealCameraManager::addPieMenuItems(RealCameraView *view, UIUtil::PieMenu *menu, bool skip)
{
    if (skip || !view || !menu || !view->canAddImage())
        return;
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    // Without an icon database the item is still inserted, with an empty icon.
    const QIcon icon(icons ? icons->pixmap(QStringLiteral("camera"), menu->iconSize()) : QPixmap());
    menu->insertItem(icon, this, SLOT(showCamera()), 0);
}

} // namespace Velto::RealCameraMan
