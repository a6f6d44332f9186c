#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace Velto::UIUtil {
class ToolButtonMenu;
}
namespace Velto::VeltoWidgets {
class ComboBox;
}
namespace Velto::DocLib {
class Doc;
}

namespace Velto::LayerMan {

class LayerSelectionWidget;
class LayeredIdeaNodesWidget;
class LayerView;

struct LayerManagerUIWidgets
{
    QPointer<QAction> addLayer;
    QPointer<QAction> deleteLayer;
    QPointer<QAction> nextLayer;
    QPointer<QAction> previousLayer;
    QPointer<VeltoWidgets::ComboBox> currentLayerBox;
    QPointer<UIUtil::ToolButtonMenu> layersButton;
    QPointer<QAction> showLayers;
    QPointer<QAction> showIdeaVisibility;
    QPointer<QDockWidget> layersDock;
    QPointer<LayerSelectionWidget> layerSelection;
    QPointer<QDockWidget> ideaVisibilityDock;
    QPointer<LayeredIdeaNodesWidget> ideaVisibility;
    QPointer<QMenu> currentLayerMenu;
};

// The layer commands of a document window (add, delete, next, previous), the Layers button with its
// drop-down menu, the current-layer box, the two layer docks and the Layers entries of the idea map's
// context menu. It acts on the document window, which keeps all its views on one layer.
class LayerManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int editDocumentFeature = 77;
    static constexpr int layersFeature = 131;

    LayerManager(int managerId, VeltoBase::Container *container);
    ~LayerManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void managedViewActivated(QObject *view) override;
    void managedViewDeactivated(QObject *view) override;

    const LayerManagerUIWidgets &widgets() const { return *m_widgets; }
    LayerView *currentLayerView() const;

    // Adds "&Current Layer" and "&Layers" to a view's context menu; nothing for a view that refuses edits.
    Q_INVOKABLE void addContextMenuEntries(
        Velto::LayerMan::LayerView *view, QMenu *menu, bool viewRefusesEdits);

public slots:
    void updateButtons() override;
    void addEmptyLayer();
    void addDuplicateLayer();
    void addDuplicateLayerIdeasOnly();
    void deleteCurrentLayer();
    void deleteLayer(int layer);
    void nextLayer();
    void previousLayer();
    void switchToLayer(int layer);
    void lockLayer(int layer);
    void showHideLayerSelection();
    void showHideIdeaNodesWidget();
    void handleLayersMenuAboutToShow();
    void handleLayersMenuActionTriggered(QAction *action);
    void handleCurrentLayerNameEdited(const QString &text);
    void onLayerViewLayerChanged(int layer);
    void onLayerNameChanged(int layer, const QString &name);
    void handleDocPtrChanged(Velto::DocLib::Doc *oldDoc, Velto::DocLib::Doc *newDoc);
    void docLocked(const QString &owner);
    void docUnlocked(const QString &owner);

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void updateButtons(LayerView *view, LayerManagerUIWidgets *record);
    void giveNodeToDocks(LayerView *view);
    void detach();
    bool commandsBlocked() const { return signalsBlocked(); }

    QPointer<QObject> m_current;
    std::unique_ptr<LayerManagerUIWidgets> m_widgets;
};

} // namespace Velto::LayerMan
