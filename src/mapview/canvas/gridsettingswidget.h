#pragma once

#include "widgets/windows/subwindowwidget.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

namespace Ui {
class GridSettingsWidgetBase;
}
namespace Velto::Document {
class CanvasNode;
}

namespace Velto::MMView {

// Edits the grid of one layer through the canvas node's undoable setters and follows the node's
// grid signals, so that every open form, and the grid, show the same values after an undo.
class GridSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    GridSettingsWidget(QObject *node, int layer, QWidget *parent = nullptr);
    ~GridSettingsWidget() override;

private slots:
    void handleGridVisibilityChanged(const QUuid &id, int layer, int visibility);
    void handleGridColorChanged(const QUuid &id, int layer, const QColor &color);
    void handleGridLineDistanceChanged(const QUuid &id, int layer, int distance);
    void handleGridLineWidthChanged(const QUuid &id, int layer, int width);
    void onGridVisibilityCBIndexChanged(int index);
    void onGridLineDistanceChanged(int value);
    void onGridLineWidthChanged(int value);
    void onChooseGridColorClicked();

private:
    void showColor(const QColor &color);
    void selectVisibility(int visibility);
    // The distance may not go below ten times the line width, unless the document already holds less.
    void limitDistance(int width);

    Ui::GridSettingsWidgetBase *m_form;
    QPointer<Document::CanvasNode> m_canvasNode;
    int m_layer;
};

// The tool window holding one grid settings form.
class GridSettingsSubWindowWidget : public VeltoWidgets::SubWindowWidget
{
    Q_OBJECT

public:
    GridSettingsSubWindowWidget(QWidget *parent, Document::CanvasNode *node, int layer, const QString &title);

    GridSettingsWidget *settingsWidget() const { return m_settings; }

private:
    GridSettingsWidget *m_settings;
};

// Lets every map view's "Grid Settings" open one more of these windows.
void installGridSettingsWindow();

} // namespace Velto::MMView
