/*
 * Connects the zoom, rotate, tilt and 3D controls of a document window with the focused camera
 * view, in both directions. Focus sets m_current and hooks up the view's signals; a later
 * activation of that same object refreshes the controls and binds the wheels. User input goes from
 * action, box or wheel to the view, and the view's own changes come back through signals. Losing
 * activation disables the controls but keeps m_current, while losing focus clears it. setupActions
 * must run phase 0 first, as phase 1 places what it made.
 */
#include "managers/camera/cameramanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/views/cameraview.h"
#include "app/widgetset/animatedaction.h"
#include "app/widgetset/combobox.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "managers/managerhelpers.h"
#include "widgets/piemenu/piemenu.h"
#include "widgets/thumbwheel.h"

#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QToolBar>

namespace Velto::CameraMan {

using FeatureMan::FeatureManager;
using Global::Enums;

namespace {

QIcon icon(const QString &name)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name) : QIcon();
}

bool threeDOptionOn()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env && env->enableThreeDeeView();
}

OptionsUI::OptionsSignaller *optionsSignaller()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->signaller() : nullptr;
}

// Accepts an action or a widget. A null control matches neither cast and is ignored, which covers
// controls that were not created because their feature is off.
void setEnabledIfChanged(QObject *control, bool on)
{
    if (auto *action = qobject_cast<QAction *>(control)) {
        if (action->isEnabled() != on)
            action->setEnabled(on);
    } else if (auto *widget = qobject_cast<QWidget *>(control)) {
        if (widget->isEnabled() != on)
            widget->setEnabled(on);
    }
}

} // namespace

// The DocGuard text must equal name(), by which docLocked and docUnlocked tell this manager's own
// locks from others.
CameraManager::CameraManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("CameraManager"))
    , m_widgets(std::make_unique<CameraManagerUIWidgets>())
{ }

CameraManager::~CameraManager() = default;

QString CameraManager::name() const
{
    return tr("CameraManager");
}

void CameraManager::releaseWindow()
{ }

void CameraManager::connectManagers()
{
    ManagerHelpers::connectDocLocks(this);
}

void CameraManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void CameraManager::windowClosing()
{ }

void CameraManager::announce()
{
    VeltoBase::Manager::announce();
}

CameraView *CameraManager::currentCameraView() const
{
    return dynamic_cast<CameraView *>(m_current.data());
}

bool CameraManager::lockedByOther() const
{
    return isDocLocked() && !isLockedByMe();
}

void CameraManager::setupActions(int phase, QMainWindow *window)
{
    if (!window)
        return;
    CameraManagerUIWidgets &w = *m_widgets;
    const int size = ManagerHelpers::toolIconSize();
    // Phase 0 only creates and connects; the controls enter bars and menus in phase 1. A disabled
    // feature leaves its pointers in the record null, and later code tests for that.
    if (phase == 0) {
        if (FeatureManager::isFeatureEnabled(zoomFeature)) {
            w.zoomIn = new QAction(icon(QStringLiteral("zoomin")), tr("Zoom &in"), window);
            w.zoomIn->setShortcut(QKeySequence(tr("Ctrl+Up", "Zoom|In")));
            w.zoomIn->setWhatsThis(tr("Click this button to zoom in."));
            connect(w.zoomIn, &QAction::triggered, this, &CameraManager::zoomIn);
            w.zoomOut = new QAction(icon(QStringLiteral("zoomout")), tr("Zoom &out"), window);
            w.zoomOut->setShortcut(QKeySequence(tr("Ctrl+Down", "Zoom|Out")));
            w.zoomOut->setWhatsThis(tr("Click this button to zoom out."));
            connect(w.zoomOut, &QAction::triggered, this, &CameraManager::zoomOut);
            w.zoomToFit = new QAction(tr("Zoom to &Fit"), this);
            connect(w.zoomToFit, &QAction::triggered, this, &CameraManager::zoomToFit);
            if (FeatureManager::isFeatureEnabled(zoomFactorFeature)) {
                auto *box = new VeltoWidgets::ComboBox(tr("Zoom"), size, window);
                QFont font = box->font();
                // Half the tool icon size, so 24 gives 12; the lower bound keeps the pixel size
                // above 0, which QFont demands.
                font.setPixelSize(qMax(1, size / 2));
                box->setFont(font);
                box->setDuplicatesEnabled(false);
                // Kept as a member because setZoom and updateZoomCombo recognise the fit entry by
                // this translated text.
                m_fitText = tr("To Fit");
                // These seven percentages are the fixedEntries of updateZoomCombo, which counts on
                // exactly seven standing before the fit entry. Adding or removing one here means
                // changing that number too.
                for (const char *entry : { "25%", "50%", "75%", "100%", "125%", "150%", "200%" })
                    box->insertItem(QString::fromLatin1(entry));
                box->insertItem(m_fitText);
                // Counting from 0, index 3 is the 100% entry; a new entry before it would shift
                // the index.
                box->setCurrentItemSilently(3);
                connect(box, qOverload<const QString &>(&VeltoWidgets::ToolBarChooser::activated), this,
                    &CameraManager::setZoom);
                box->setWhatsThis(tr("Shows the zoom factor of the current view as a percentage.<br><br>"
                                     "Click here to select from a list of zoom factors."));
                box->setToolTip(tr("Zoom factor"));
                w.zoomBox = box;
            }
        }
        if (FeatureManager::isFeatureEnabled(threeDViewFeature)) {
            if (FeatureManager::isFeatureEnabled(thumbWheelsFeature)) {
                // The tilt wheel stops at its ends, while the rotate wheel further down wraps
                // around from one end of its range to the other. Each is five icon sizes long:
                // with a size of 24, the tilt wheel is at least 24 by 120 pixels.
                auto *tilt = new UIUtil::ThumbWheel(window, -9000, 9000);
                tilt->setOrientation(Qt::Vertical);
                tilt->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
                tilt->setMinimumSize(size, 5 * size);
                tilt->setWrapsAround(false);
                tilt->setToolTip(tr("Tilt idea map"));
                tilt->setWhatsThis(
                    tr("Place the mouse on this thumbwheel, click and hold, then move the mouse up "
                       "or down to tilt the view forwards or backwards."));
                w.tiltWheel = tilt;
                auto *rotate = new UIUtil::ThumbWheel(window, -18000, 18000);
                rotate->setOrientation(Qt::Horizontal);
                rotate->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
                rotate->setMinimumSize(5 * size, size);
                rotate->setWrapsAround(true);
                rotate->setToolTip(tr("Rotate around central idea"));
                rotate->setWhatsThis(
                    tr("Place the mouse on this thumbwheel, click and hold, then move the mouse "
                       "left or right to rotate the view around the central idea."));
                w.rotateWheel = rotate;
            }
            auto *threeD = new VeltoWidgets::AnimatedAction(
                "3dmode", tr("3D View"), QKeySequence(), window, "threedview", size);
            threeD->setCheckable(true);
            threeD->setWhatsThis(tr("When pressed, you can rotate and tilt the mind map to give you a "
                                    "different view."));
            threeD->setToolTip(tr("Enable 3D View"));
            connect(threeD, &QAction::toggled, this, &CameraManager::enableThreeD);
            w.threeD = threeD;
        }
        return;
    }
    if (phase != 1)
        return;
    QMenu *mapMenu = VeltoBase::windowMenu(container(), mapMenuId, window);
    QMenu *viewMenu = VeltoBase::windowMenu(container(), viewMenuId, window);
    QToolBar *zoomBar = VeltoBase::windowToolBar(container(), Enums::ToolBarZoom, window);
    // zoomIn stands for the whole group, since the zoom actions are created together. Separators
    // go only into menus that already have entries, so none ends up at the top.
    if (w.zoomIn) {
        if (mapMenu && !mapMenu->actions().isEmpty())
            mapMenu->addSeparator();
        if (viewMenu && !viewMenu->actions().isEmpty())
            viewMenu->addSeparator();
        for (QAction *action : { w.zoomIn.data(), w.zoomOut.data() }) {
            if (zoomBar)
                zoomBar->addAction(action);
            if (viewMenu)
                viewMenu->addAction(action);
        }
        if (viewMenu)
            viewMenu->addAction(w.zoomToFit);
        if (w.zoomBox && zoomBar)
            zoomBar->addWidget(w.zoomBox);
    }
    const std::pair<UIUtil::ThumbWheel *, int> wheels[]
        = { { w.tiltWheel, Enums::ToolBarTiltWheel }, { w.rotateWheel, Enums::ToolBarRotateWheel } };
    for (const auto &[wheel, key] : wheels) {
        if (!wheel)
            continue;
        QToolBar *bar = VeltoBase::windowToolBar(container(), key, window);
        if (!bar)
            continue;
        // The whole bar follows the 3D option, through the signal for later changes and through
        // the direct call below for the start. In Qt a disabled bar also disables the wheel inside
        // it, whatever updateButtons sets on the wheel.
        if (OptionsUI::OptionsSignaller *signaller = optionsSignaller())
            connect(signaller, &OptionsUI::OptionsSignaller::enableThreeDeeViewChanged, bar,
                &QWidget::setEnabled);
        bar->setEnabled(threeDOptionOn());
        bar->addWidget(wheel);
    }
    if (w.threeD) {
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), Enums::ToolBarMindMap, window))
            bar->addAction(w.threeD);
        if (mapMenu)
            mapMenu->addAction(w.threeD);
    }
}

void CameraManager::zoomIn()
{
    CameraView *view = currentCameraView();
    if (!view || !view->canZoom())
        return;
    view->zoomIn();
    updateZoomCombo(view, m_widgets.get());
}

void CameraManager::zoomOut()
{
    CameraView *view = currentCameraView();
    if (!view || !view->canZoom())
        return;
    view->zoomOut();
    updateZoomCombo(view, m_widgets.get());
}

void CameraManager::zoomToFit()
{
    if (CameraView *view = currentCameraView())
        view->zoomToFit();
}

// Takes the text of a box entry: "75%" loses its sign, becomes 75 and sets a zoom of 0.75. Text
// without a percent sign is ignored, and so is "12.5%", because toInt accepts whole numbers only.
void CameraManager::setZoom(const QString &text)
{
    CameraView *view = currentCameraView();
    if (!view || !view->hasZoom())
        return;
    // Has to come before the percent test, which would drop the fit entry for lack of a percent
    // sign.
    if (!m_fitText.isEmpty() && text == m_fitText) {
        view->zoomToFit();
        updateZoomCombo(view, m_widgets.get());
        return;
    }
    if (!text.contains(QLatin1Char('%')))
        return;
    QString digits = text;
    digits.remove(QLatin1Char('%'));
    bool ok = false;
    const int percent = digits.trimmed().toInt(&ok);
    // A percentage the box cannot have made (0, or not a number) would collapse the view.
    if (!ok || percent <= 0)
        return;
    view->setZoom(percent / 100.0);
    updateZoomCombo(view, m_widgets.get());
}

// Resets the view and then the wheels as well, so the wheels show 0 even if the view does not
// report the change.
void CameraManager::flatView()
{
    CameraView *view = currentCameraView();
    if (!view)
        return;
    view->rotate(0);
    view->tilt(0);
    for (UIUtil::ThumbWheel *wheel : { m_widgets->rotateWheel.data(), m_widgets->tiltWheel.data() })
        if (wheel)
            wheel->setValue(0);
}

void CameraManager::findRotationCenter()
{
    CameraView *view = currentCameraView();
    if (view && view->canFindRotationCenter())
        view->findRotationCenter();
}

void CameraManager::ensureRotationCenterIsCentered()
{
    if (CameraView *view = currentCameraView())
        view->centerOn(view->rotationCenter());
}

// Does nothing without a view or when the view already has the wanted state. Otherwise the wheels
// and their bars are switched first, then the view.
void CameraManager::enableThreeD(bool on)
{
    CameraView *view = currentCameraView();
    if (!view || view->isThreeDEnabled() == on)
        return;
    DockWidgetMan::DockWidgetManager *docks = container() ? container()->dockWidgetManager : nullptr;
    const std::pair<UIUtil::ThumbWheel *, Enums::ToolBarKey> wheels[]
        = { { m_widgets->rotateWheel, Enums::ToolBarRotateWheel },
              { m_widgets->tiltWheel, Enums::ToolBarTiltWheel } };
    for (const auto &[wheel, key] : wheels) {
        if (!wheel)
            continue;
        if (docks)
            docks->setToolBarVisible(key, on);
        wheel->setEnabled(on);
    }
    // Comes before the animation manager's refresh, which asks the camera again whether it can
    // rotate and must find the new state.
    view->setThreeDEnabled(on);
    // Auto-rotation depends on the 3D view.
    if (QObject *animation = container() ? container()->managerObject(6) : nullptr)
        QMetaObject::invokeMethod(animation, "updateButtons");
}

// Goes through the action rather than the view, so that mark, wheels and view change together by
// way of enableThreeD. Without the 3D feature there is no action and nothing happens.
void CameraManager::toggleThreeD()
{
    if (m_widgets->threeD)
        m_widgets->threeD->toggle();
}

// The value passed is not used; the box reads the zoom from the current view.
void CameraManager::handleZoomChanged(double)
{
    updateZoomCombo();
}

void CameraManager::handleThreeDEnabledChanged(bool on)
{
    if (!m_widgets->threeD)
        return;
    // The view has already changed, so the mark only follows; unblocked, it would emit toggled and
    // call enableThreeD. Restoring the former value, instead of plain false, respects a block set
    // earlier by someone else.
    const bool blocked = m_widgets->threeD->blockSignals(true);
    m_widgets->threeD->setChecked(on);
    m_widgets->threeD->blockSignals(blocked);
}

void CameraManager::updateZoomCombo()
{
    updateZoomCombo(currentCameraView(), m_widgets.get());
}

void CameraManager::updateZoomCombo(CameraView *view, CameraManagerUIWidgets *record)
{
    if (!record || !record->zoomBox || !view || !view->hasZoom())
        return;
    VeltoWidgets::ComboBox *box = record->zoomBox;
    // The fraction is cut off, not rounded: a zoom of 1.337 is shown as 133%. If the box already
    // has that text, the entry is selected and the list stays as it is.
    const QString text = QString::number(static_cast<qint64>(view->zoom() * 100.0)) + QLatin1Char('%');
    const int found = box->findItem(text, true);
    if (found >= 0) {
        if (box->currentItem() != found)
            box->setCurrentItemSilently(found);
        return;
    }
    // An odd zoom gets one extra entry just before the fit entry, which stays offered.
    const bool fitLast = !m_fitText.isEmpty() && box->count() > 0 && box->text(box->count() - 1) == m_fitText;
    const int fixedEntries = 7;
    // A new box holds 7 percentages and the fit entry, so count is 8, place is 7, and 133% is
    // inserted there. At the next odd zoom count is 9 and place 8, which is more than 7, so the
    // entry at index 7 is overwritten. The box thus holds at most one odd entry.
    int place = box->count() - (fitLast ? 1 : 0);
    if (place > fixedEntries) {
        place -= 1;
        box->changeItem(text, place);
    } else {
        box->comboBox()->insertItem(place, text);
    }
    box->setCurrentItemSilently(place);
}

void CameraManager::docLocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void CameraManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void CameraManager::updateButtons()
{
    updateButtons(currentCameraView(), m_widgets.get());
}

// Sets the controls from one view; null switches them off. The zoom buttons depend on canZoom, the
// box on hasZoom, and each wheel needs both the view's ability and an enabled 3D view.
void CameraManager::updateButtons(CameraView *view, CameraManagerUIWidgets *record)
{
    if (!record)
        return;
    bool zoom = false, factor = false, enableSwitch = false, rotate = false, tilt = false;
    if (view) {
        zoom = view->canZoom();
        factor = view->hasZoom();
        enableSwitch = true;
        rotate = view->canRotate() && view->isThreeDEnabled();
        tilt = view->canTilt() && view->isThreeDEnabled();
    }
    // A foreign lock leaves enableSwitch alone, so the 3D button stays usable as long as there is
    // a view.
    if (lockedByOther())
        zoom = factor = rotate = tilt = false;
    setEnabledIfChanged(record->zoomIn, zoom);
    setEnabledIfChanged(record->zoomOut, zoom);
    setEnabledIfChanged(record->zoomBox, factor);
    updateZoomCombo(currentCameraView(), record);
    setEnabledIfChanged(record->threeD, enableSwitch);
    DockWidgetMan::DockWidgetManager *docks = container() ? container()->dockWidgetManager : nullptr;
    QMainWindow *window = container() ? container()->docWindow() : nullptr;
    if ((record->rotateWheel || record->tiltWheel) && docks && window && window->isVisible())
        docks->updateRotateAndTiltToolBar();
    const std::tuple<UIUtil::ThumbWheel *, Enums::ToolBarKey, bool> wheels[]
        = { { record->rotateWheel, Enums::ToolBarRotateWheel, rotate },
              { record->tiltWheel, Enums::ToolBarTiltWheel, tilt } };
    for (const auto &[wheel, key, on] : wheels) {
        // Bar and wheel are touched only when the state differs, so repeated refreshes do not
        // switch tool bars again. If a view in 3D can rotate but not tilt, rotate is true and tilt
        // false, and only the rotate bar is shown.
        if (!wheel || wheel->isEnabled() == on)
            continue;
        if (docks)
            docks->setToolBarVisible(key, on);
        wheel->setEnabled(on);
        if (on)
            wheel->raise();
    }
}

void CameraManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    if (!dynamic_cast<CameraView *>(object) || object == m_current.data())
        return;
    if (m_current)
        detach();
    ManagerHelpers::connectRefresh(object, this);
    // The view is known here as a QObject and an interface, so its signals are connected by
    // signature text. Renaming a handler or changing its parameter means changing the text as
    // well.
    ManagerHelpers::connectByName(object, "zoomChanged(double)", this, "handleZoomChanged(double)");
    ManagerHelpers::connectByName(
        object, "threeDEnabledChanged(bool)", this, "handleThreeDEnabledChanged(bool)");
    m_current = object;
}

void CameraManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (dynamic_cast<CameraView *>(object) && object == m_current.data())
        detach();
}

// The disconnect needs the pointer, so it comes first. m_current is cleared before the refresh, so
// that updateButtons finds no view and disables the controls.
void CameraManager::detach()
{
    if (m_current)
        disconnect(m_current, nullptr, this, nullptr);
    m_current = nullptr;
    updateButtons();
}

void CameraManager::managedViewActivated(QObject *view)
{
    VeltoBase::Manager::managedViewActivated(view);
    // Only the focused view counts, so focus has to arrive before activation for the wheels to be
    // bound.
    if (!view || view != m_current.data())
        return;
    updateButtons();
    if (dynamic_cast<CameraView *>(view) && m_widgets->rotateWheel && m_widgets->tiltWheel)
        bindWheels(view);
}

// Links the wheels with the view in both directions. The caller has checked that the object is a
// CameraView and that both wheels exist; neither is tested again here, so a new caller must do the
// same.
void CameraManager::bindWheels(QObject *object)
{
    auto *view = dynamic_cast<CameraView *>(object);
    struct Binding
    {
        UIUtil::ThumbWheel *wheel;
        bool can;
        const char *viewSignal;
        const char *viewSlot;
        double value;
    };
    const Binding bindings[] = {
        { m_widgets->rotateWheel, view->canRotate(), "rotChanged(double)", "rotate(int)",
            view->canRotate() ? view->rotation() : 0.0 },
        { m_widgets->tiltWheel, view->canTilt(), "tiltChanged(double)", "tilt(int)",
            view->canTilt() ? view->tilt() : 0.0 },
    };
    for (const Binding &binding : bindings) {
        if (!binding.can)
            continue;
        // The same view can be activated many times. Dropping the old links in both directions
        // first keeps them from piling up and delivering each value more than once.
        disconnect(object, nullptr, binding.wheel, nullptr);
        disconnect(binding.wheel, nullptr, object, nullptr);
        ManagerHelpers::connectByName(object, binding.viewSignal, binding.wheel, "setValue(double)");
        if (object->metaObject()->indexOfMethod(binding.viewSlot) >= 0) {
            ManagerHelpers::connectByName(binding.wheel, "valueChanged(int)", object, binding.viewSlot);
        } else {
            // A view without the slot is reached through its interface.
            const bool isRotate = binding.wheel == m_widgets->rotateWheel.data();
            QPointer<QObject> guarded(object);
            // Passing object as the context makes Qt drop the connection when the view dies.
            // isRotate is captured by value, because the bindings array is gone by the time the
            // wheel moves.
            connect(binding.wheel, &QAbstractSlider::valueChanged, object, [guarded, isRotate](int value) {
                if (auto *target = dynamic_cast<CameraView *>(guarded.data())) {
                    if (isRotate)
                        target->rotate(value);
                    else
                        target->tilt(value);
                }
            });
        }
        // The wheel takes over the view's present value, so it does not stay where another view
        // left it.
        binding.wheel->setValue(binding.value);
    }
}

// m_current stays set, so the same view can be activated again without a new focus change.
void CameraManager::managedViewDeactivated(QObject *view)
{
    VeltoBase::Manager::managedViewDeactivated(view);
    if (view && view == m_current.data())
        updateButtons(nullptr, m_widgets.get());
}

void CameraManager::addPieMenuEntries(CameraView *view, UIUtil::PieMenu *pie, bool viewRefusesEdits)
{
    if (viewRefusesEdits || !view || !pie)
        return;
    if (threeDOptionOn() && FeatureManager::isFeatureEnabled(threeDViewFeature) && m_widgets->threeD)
        pie->insertItem(icon(QStringLiteral("3dmode")), m_widgets->threeD, SLOT(trigger()));
}

void CameraManager::addContextMenuEntries(CameraView *view, QMenu *menu, bool viewRefusesEdits)
{
    if (viewRefusesEdits || !view || !menu)
        return;
    if (threeDOptionOn() && FeatureManager::isFeatureEnabled(threeDViewFeature)) {
        IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
        // The menu gets an entry of its own instead of the 3D action. QMenu links it through
        // triggered, so the setChecked below shows the view's state without switching anything,
        // and choosing the entry toggles the real action.
        QAction *entry = menu->addAction(icons ? QIcon(icons->pixmap(QStringLiteral("3dmode"), 16)) : QIcon(),
            tr("&3D Mode"), this, &CameraManager::toggleThreeD);
        entry->setCheckable(true);
        entry->setChecked(view->isThreeDEnabled());
    }
    if (view->canZoom()) {
        if (!menu->actions().isEmpty())
            menu->addSeparator();
        if (FeatureManager::isFeatureEnabled(zoomFeature) && m_widgets->zoomIn) {
            menu->addSeparator();
            menu->addAction(m_widgets->zoomIn);
            menu->addAction(m_widgets->zoomOut);
            // Zooming to fit is a separate ability: a view may allow zooming in and out without
            // offering this entry.
            if (view->canZoomToFit() && m_widgets->zoomToFit)
                menu->addAction(m_widgets->zoomToFit);
        }
    }
}

} // namespace Velto::CameraMan
