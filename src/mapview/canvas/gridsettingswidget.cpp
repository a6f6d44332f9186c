/*
 * Shows the grid values of one layer in a form and keeps form and canvas node in step both ways. A
 * user's edit goes from an "on" slot to the node's setter, and the node's change signals come back
 * through the "handle" slots, which pass over other layers and block the signals of the controls
 * they set. The distance box depends on the line width as well, so its minimum is settled before a
 * stored distance is shown. A tool window wraps the form, and a factory given to the canvas view
 * makes such windows.
 */
#include "mapview/canvas/gridsettingswidget.h"

#include "document/core/canvasnode.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "mapview/canvas/canvasview.h"
#include "widgets/messageboxes.h"
#include "widgets/windows/mainwindow.h"

#include "ui_gridsettingswidgetbase.h"

#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

using Velto::Document::CanvasNode;

namespace Velto::MMView {

namespace {

constexpr int gridSettingsThreeDFeature = 107;

} // namespace

// A node that is null or no CanvasNode leaves m_canvasNode null: the form keeps its initial values
// and the slots return without writing.
GridSettingsWidget::GridSettingsWidget(QObject *node, int layer, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui::GridSettingsWidgetBase)
    , m_canvasNode(qobject_cast<CanvasNode *>(node))
    , m_layer(layer)
{
    m_form->setupUi(this);

    for (int value : Global::Enums::gridVisibilityValues()) {
        if (value == Global::Enums::GridVisibleIn3D
            && !FeatureMan::FeatureManager::isFeatureEnabled(gridSettingsThreeDFeature))
            continue;
        m_form->gridVisibilityCB->addItem(Global::Enums::gridVisibilityLabel(value), value);
    }

    if (m_canvasNode) {
        selectVisibility(m_canvasNode->gridVisibility(layer));
        showColor(m_canvasNode->gridColor(layer));
        m_form->gridLineWidthSB->setValue(m_canvasNode->gridLineWidth(layer));
        // Goes before the distance is set, because a spin box clamps setValue to the minimum it
        // has at that moment.
        limitDistance(m_canvasNode->gridLineWidth(layer));
        m_form->gridLineDistanceSB->setValue(m_canvasNode->gridLineDistance(layer));
        connect(m_canvasNode, &CanvasNode::gridVisibilityChanged, this,
            &GridSettingsWidget::handleGridVisibilityChanged);
        connect(
            m_canvasNode, &CanvasNode::gridColorChanged, this, &GridSettingsWidget::handleGridColorChanged);
        connect(m_canvasNode, &CanvasNode::gridLineWidthChanged, this,
            &GridSettingsWidget::handleGridLineWidthChanged);
        connect(m_canvasNode, &CanvasNode::gridLineDistanceChanged, this,
            &GridSettingsWidget::handleGridLineDistanceChanged);
    }

    // Filled first, so that filling writes nothing back.
    connect(m_form->gridVisibilityCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &GridSettingsWidget::onGridVisibilityCBIndexChanged);
    connect(m_form->chooseGridColorPB, &QPushButton::clicked, this,
        &GridSettingsWidget::onChooseGridColorClicked);
    connect(m_form->gridLineWidthSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &GridSettingsWidget::onGridLineWidthChanged);
    connect(m_form->gridLineDistanceSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &GridSettingsWidget::onGridLineDistanceChanged);
}

GridSettingsWidget::~GridSettingsWidget()
{
    // Frees only the struct of pointers; the controls are children of this widget and go with it.
    delete m_form;
}

void GridSettingsWidget::showColor(const QColor &color)
{
    QPixmap swatch(m_form->gridColorL->size());
    swatch.fill(color);
    m_form->gridColorL->setPixmap(swatch);
}

void GridSettingsWidget::selectVisibility(int visibility)
{
    // A value left out of the list, such as the 3D one with its feature off, gives index -1: the
    // box shows no choice, and onGridVisibilityCBIndexChanged ignores -1, so the node keeps its
    // value.
    m_form->gridVisibilityCB->setCurrentIndex(m_form->gridVisibilityCB->findData(visibility));
}

void GridSettingsWidget::limitDistance(int width)
{
    const int stored = m_canvasNode ? m_canvasNode->gridLineDistance(m_layer) : 10 * width;
    // With width 3 the limit is 30. A stored 40 leaves it at 30, a stored 20 lowers it to 20, and
    // a stored 5 gives 10, the lowest minimum set here.
    m_form->gridLineDistanceSB->setMinimum(qMax(10, qMin(10 * width, stored)));
}

// The form only shows what the node now holds: nothing is written back from here.

void GridSettingsWidget::handleGridVisibilityChanged(const QUuid &, int layer, int visibility)
{
    if (!m_canvasNode || layer != m_layer)
        return;
    const QSignalBlocker blocker(m_form->gridVisibilityCB);
    selectVisibility(visibility);
}

void GridSettingsWidget::handleGridColorChanged(const QUuid &, int layer, const QColor &color)
{
    if (m_canvasNode && layer == m_layer)
        showColor(color);
}

void GridSettingsWidget::handleGridLineWidthChanged(const QUuid &, int layer, int width)
{
    if (!m_canvasNode || layer != m_layer)
        return;
    const QSignalBlocker widthBlocker(m_form->gridLineWidthSB);
    // Needed too, as a new minimum can move the distance by itself and so call
    // onGridLineDistanceChanged.
    const QSignalBlocker distanceBlocker(m_form->gridLineDistanceSB);
    m_form->gridLineWidthSB->setValue(width);
    limitDistance(width);
    m_form->gridLineDistanceSB->setValue(m_canvasNode->gridLineDistance(m_layer));
}

void GridSettingsWidget::handleGridLineDistanceChanged(const QUuid &, int layer, int distance)
{
    if (!m_canvasNode || layer != m_layer)
        return;
    const QSignalBlocker blocker(m_form->gridLineDistanceSB);
    // With width 5 the minimum may stand at 50; if the node now holds 30, it drops to 30 first, or
    // setValue(30) would show 50.
    limitDistance(m_form->gridLineWidthSB->value());
    m_form->gridLineDistanceSB->setValue(distance);
}

void GridSettingsWidget::onGridVisibilityCBIndexChanged(int index)
{
    if (m_canvasNode && index >= 0)
        m_canvasNode->setGridVisibility(m_layer, m_form->gridVisibilityCB->itemData(index).toInt());
}

void GridSettingsWidget::onChooseGridColorClicked()
{
    if (!m_canvasNode)
        return;
    const QColor color = UIUtil::chooseColor(m_canvasNode->gridColor(m_layer), this, tr("Choose Grid Color"));
    // The QPointer is tested again because the node may have been deleted while the color was
    // being chosen.
    if (color.isValid() && m_canvasNode)
        m_canvasNode->setGridColor(m_layer, color);
}

void GridSettingsWidget::onGridLineWidthChanged(int value)
{
    if (!m_canvasNode)
        return;
    m_canvasNode->setGridLineWidth(m_layer, value);
    // Going from width 3 to 5 with distance 40 sets 50, which onGridLineDistanceChanged writes to
    // the node; a distance of 80 stays.
    if (m_form->gridLineDistanceSB->value() < 10 * value)
        m_form->gridLineDistanceSB->setValue(10 * value);
    m_form->gridLineDistanceSB->setMinimum(10 * value);
}

void GridSettingsWidget::onGridLineDistanceChanged(int)
{
    if (m_canvasNode)
        m_canvasNode->setGridLineDistance(m_layer, m_form->gridLineDistanceSB->value());
}

GridSettingsSubWindowWidget::GridSettingsSubWindowWidget(
    QWidget *parent, CanvasNode *node, int layer, const QString &title)
    : SubWindowWidget(qobject_cast<VeltoWidgets::MainWindow *>(parent))
    , m_settings(new GridSettingsWidget(node, layer, this))
{
    // Closing deletes the window and, as its child, the form, so whoever holds the pointer must
    // not use it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_settings);
    setFocusProxy(m_settings);
    m_settings->show();
}

void installGridSettingsWindow()
{
    CanvasView::setGridSettingsFactory(
        [](QWidget *parent, CanvasNode *node, int layer, const QString &title) {
            return new GridSettingsSubWindowWidget(parent, node, layer, title);
        });
}

} // namespace Velto::MMView
