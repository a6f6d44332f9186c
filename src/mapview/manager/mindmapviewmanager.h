#pragma once

#include "app/container/manager.h"
#include "app/docwindows/docviewframe.h"
#include "app/widgetset/combobox.h"
#include "document/core/docguard.h"
#include "shapes/shapeactor.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QUuid>

class QToolBar;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::Document {
class IdeaMapStyle;
class Node;
} // namespace Velto::Document

namespace Velto::MMView {

class MindmapView;

// Guarded pointers to every action, sub-menu and picker of the idea-map manager of one window. An
// entry stays null while the feature that gates it is off; the objects belong to their Qt parents.
struct MindmapViewManagerUIWidgets
{
    enum Action
    {
        ShowTouchPoints,
        ShowUpdateRate,
        LabelsText,
        LabelsHyperlink,
        LabelsTOC,
        LabelsBib,
        LabelsBibRef,
        LabelsTable,
        LabelsLOT,
        LabelsImage,
        LabelsLOI,
        ShowLocks,
        ShowPoints,
        ShowWordCount,
        ShowModifiedAge,
        ShowNumbers,
        SelectAllIdeas,
        SelectAllLinks,
        SelectSameLevelIdeas,
        SelectSameStatusIdeas,
        SelectSameTypeIdeas,
        SelectSubtreeIdeas,
        SelectSubtreeLinks,
        SelectConnectedIdeas,
        CreateIdeas,
        CreateLinkedIdeas,
        CreateLinks,
        ShowStyleToolBars,
        ShowViewToolBars,
        ExpandSubtree,
        CollapseSubtree,
        RotateAndTilt,
        StickyIdeas,
        Explode,
        ActionCount
    };
    enum Picker
    {
        ShapePicker,
        GettingStartedShapePicker,
        FillColorPicker,
        FillStylePicker,
        LineColorPicker,
        LineWidthPicker,
        LinkStylePicker,
        PickerCount
    };

    QPointer<QAction> actions[ActionCount];
    QPointer<VeltoWidgets::ComboBox> pickers[PickerCount];
    QPointer<QMenu> labelsMenu;
};

// The idea-map feature manager of a window: creates the window's idea-map frames, owns the map's
// actions, menus, tool-bar entries and style pickers, and keeps them in step with the focused idea-map
// view, the window's document and its lock. Every command goes to the focused view; the manager itself
// changes no document data.
class MindmapViewManager : public VeltoBase::Manager,
                           public DocLib::DocGuard,
                           public DocWindowMan::DocViewFrameCreator
{
    Q_OBJECT

public:
    using UIWidgets = MindmapViewManagerUIWidgets;

    MindmapViewManager(int managerId, VeltoBase::Container *container);
    ~MindmapViewManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void focusObjectChanged(QObject *object) override;
    void focusObjectUpdated(QObject *object) override;

    DocWindowMan::DocViewFrame *createDocViewFrame(QWidget *parent, const char *name, Qt::WindowFlags flags,
        VeltoBase::Container *container, Document::DocumentObj *document) override;

    // The "Show" switches offered in a view's pie menu and context menus; nothing for a read-only view.
    virtual void fillShowPieMenu(MindmapView *view, UIUtil::PieMenu *pie, bool readOnly);
    virtual void addLabelsAndSelectMenus(MindmapView *view, QMenu *menu, bool readOnly);

    // Null while its gate is off.
    QAction *action(int entry) const { return m_widgets->actions[entry].data(); }
    VeltoWidgets::ComboBox *picker(int entry) const { return m_widgets->pickers[entry].data(); }
    QMenu *labelsMenu() const { return m_widgets->labelsMenu.data(); }
    // The view being followed, or null.
    MindmapView *followedView() const;

    // Called by the view frame when its linking starts or stops and from its test-coach interface.
    void setCreateLinksChecked(bool on);
    void setShowIdeaPointsChecked(bool on);

public slots:
    void updateButtons() override;
    void docLocked(const QString &owner);
    void docUnlocked(const QString &owner);

    void setCreateLinks(bool on);
    void setCreateIdeas(bool on);
    void setCreateLinkedIdeas(bool on);
    void setRotateAndTilt(bool on);
    void setStickyIdeas(bool on);
    void renumberIdeasClockwise();
    void renumberIdeasCounterClockwise();
    void setAutoIdeaFillTextColorAlgorithmLevel();
    void setAutoIdeaFillTextColorAlgorithmPriority();
    void setSelectedItemsUseAutomaticFillColor();
    void expandSubtree();
    void collapseSubtree();
    void explode();
    void selectAllIdeas();
    void selectAllLinks();
    void selectSameLevelIdeas();
    void selectSameStatusIdeas();
    void selectSameTypeIdeas();
    void selectSubtreeIdeas();
    void selectSubtreeLinks();
    void selectConnectedIdeas();
    void onMindMapViewSettingsClicked();
    void handleThreeDEnabledChanged(bool on);

    void ideaMenuAboutToShow();
    void linkMenuAboutToShow();
    void mapMenuAboutToShow();
    void setShowMapStyleToolBars(bool on);
    void setShowMapViewToolBars(bool on);
    void updateMapStyleAction();
    void updateMapViewAction();

    void shapeSelect(int index);
    void fillColorSelect(int index);
    void fillStyleSelect(int index);
    void lineColorSelect(int index);
    void lineWidthSelect(int index);
    void linkStyleSelect(int index);
    void fillColorDialog();
    void lineColorDialog();

    void defaultIdeaFillColorChanged(int kind, const QColor &color);
    void defaultLinkLineColorChanged(const QColor &color);
    void defaultIdeaShapeNameChanged(int kind, const QString &name);
    void defaultIdeaFontChanged(int kind, const QFont &font);
    void defaultLinkLineWidthChanged(int width);
    void defaultIdeaFillStyleChanged(int kind, int style);
    void defaultFillColorPaletteChanged();
    void defaultLineColorPaletteChanged();

    // Follows the selection of the followed view in the pickers and the branch actions.
    void selectionChanged();

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private slots:
    void handleDocPtrChanged(DocLib::Doc *oldDoc, DocLib::Doc *newDoc);
    void handleResourceAdded(const QUuid &id);
    void handleResourceDeleted(const QUuid &id);
    void refillShapesFromResources();

private:
    void createActions(QMainWindow *window);
    void createPickers(QMainWindow *window);
    void placeActions(QMainWindow *window);
    void attachView(QObject *object);
    void detachView(QObject *object);
    void updateState(MindmapView *view);
    void syncModeActions();
    void setLabels(int entry, bool on);
    void setChecked(int entry, bool on);
    void setEnabled(int entry, bool on);
    QMenu *windowMenu(int id) const;
    void clearRebuiltMenu(QMenu *menu);
    void keepRebuiltMenus(QMenu *menu, const QList<QMenu *> &before);
    QToolBar *toolBar(int key) const;
    bool lockedByAnother() const;

    // The pickers (mindmapviewmanagerpickers.cpp).
    void refillPickers(MindmapView *view);
    void selectCommonValues(MindmapView *view);
    void refillShapePickers(MindmapView *view);
    void refillFillStylePicker(const QColor &color);
    void fillColorPicker(int picker, const QList<QColor> &colors, const QColor &current, int thickness);
    void selectPickerColor(int picker, const QColor &color, int thickness);
    void selectPickerShape(MindmapView *view, const ShapeLib::Shape *shape);
    void selectPickerData(int picker, int value);
    void selectLinkStyle(int direction, int arrowStyle);

    UIWidgets *m_widgets;
    QPointer<QObject> m_viewObject;
    QPointer<Document::IdeaMapStyle> m_style;
    QPointer<Document::Node> m_resources;
    // Sub-menus that the rebuilt idea-map menus made, deleted at the next rebuild.
    QList<QPointer<QMenu>> m_rebuiltMenus;
    int m_iconSize = 22;
    bool m_shapeRefillPending = false;
};

// Sets up a picked image shape that has no picture yet. The kinds known here need no set-up, so every
// visit changes nothing and the shape is not applied.
class ShapeInitDialog : public QObject, public ShapeLib::ShapeActor
{
    Q_OBJECT

public:
    explicit ShapeInitDialog(QWidget *window);

    void visit(ShapeLib::ShapePicture *) override { }
    void visit(ShapeLib::ShapeText *) override { }
    void visit(ShapeLib::ShapeSquare *) override { }
    void visit(ShapeLib::ShapeImage *) override { }
    void visit(ShapeLib::ShapeRoundedSquareGradient *) override { }
    void visit(ShapeLib::ShapeRoundedSquare *) override { }
    void visit(ShapeLib::ShapeRoundedCube *) override { }
    void visit(ShapeLib::ShapeRoundedBox *) override { }
    void visit(ShapeLib::ShapeRoundedRect *) override { }
    void visit(ShapeLib::ShapeRectangle *) override { }
    void visit(ShapeLib::ShapePolySurface *) override { }
    void visit(ShapeLib::ShapePolygon *) override { }
    void visit(ShapeLib::ShapeEllipsoid *) override { }
    void visit(ShapeLib::ShapeEllipse *) override { }
    void visit(ShapeLib::ShapeCube *) override { }
    void visit(ShapeLib::ShapeCircle *) override { }
    void visit(ShapeLib::ShapeBubble *) override { }
    void visit(ShapeLib::Shape *) override { }

    QWidget *window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};

} // namespace Velto::MMView
