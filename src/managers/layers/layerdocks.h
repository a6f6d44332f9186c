#pragma once

#include "document/core/layerednode.h"
#include "io/models/layeredideanodesmodel.h"
#include "io/models/layermodel.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Velto::UIUtil {
class CheckBoxDelegate;
class ComboBoxDelegate;
} // namespace Velto::UIUtil

namespace Velto::LayerMan {

// The layers dock: the document's layers (radio mark on the current one, names editable in place)
// with buttons to add an empty layer and to delete the highlighted one.
class LayerSelectionWidget : public QWidget
{
    Q_OBJECT

public:
    LayerSelectionWidget(QWidget *parent, Qt::DockWidgetArea area);

    void setLayeredNode(Document::LayeredNode *node);
    Document::LayerModel *model() { return &m_model; }
    QTableView *table() const { return m_table; }
    QToolButton *addButton() const { return m_addButton; }
    QToolButton *deleteButton() const { return m_deleteButton; }

signals:
    void addLayer();
    void deleteLayer(int layer);
    void lockLayer(int layer);
    void switchLayer(int layer);

public slots:
    void refresh();
    // Rebuilds the layout; the area is not used.
    void init(Qt::DockWidgetArea area);
    // Moves the radio mark; nothing out of range or without a node.
    void setCurrentLayer(int layer);
    void handleAddLayerClicked();
    // Emits deleteLayer for the highlighted row; nothing without one.
    void handleDeleteLayerClicked();
    void handleLockLayerClicked();

private:
    QPointer<Document::LayeredNode> m_node;
    Document::LayerModel m_model;
    QPointer<QTableView> m_table;
    QPointer<QVBoxLayout> m_layout;
    QPointer<QHBoxLayout> m_buttonRow;
    QPointer<QToolButton> m_addButton;
    QPointer<QToolButton> m_deleteButton;
};

// The idea-visibility dock: every idea with its type, status, lock and one check column per layer.
// While the dock is visible its row selection and the document's idea selection follow each other.
class LayeredIdeaNodesWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ideaStatusFeature = 105;
    static constexpr int lockIdeasFeature = 87;

    LayeredIdeaNodesWidget(QWidget *parent, Qt::DockWidgetArea area);

    void setLayeredNode(Document::LayeredNode *node);
    Document::LayeredIdeaNodesModel *model() { return &m_model; }
    QTableView *table() const { return m_table; }
    UIUtil::ComboBoxDelegate *statusDelegate() const { return m_statusDelegate; }

public slots:
    void refresh();
    void init(Qt::DockWidgetArea area);
    void handleCheckBoxColumsChanged(const QList<int> &columns);
    void handleDocumentSelectionChanged();
    void handleModelSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void handleHeaderSectionClicked(int section);
    void setCurrentLayer(int layer);
    void handleVisibilityChanged(bool visible);

private:
    QPointer<Document::LayeredNode> m_node;
    Document::LayeredIdeaNodesModel m_model;
    QPointer<QTableView> m_table;
    QPointer<QVBoxLayout> m_layout;
    UIUtil::CheckBoxDelegate *m_checkDelegate = nullptr;
    UIUtil::ComboBoxDelegate *m_statusDelegate = nullptr;
    QPointer<QItemSelectionModel> m_selection;
    bool m_visible = false;
};

} // namespace Velto::LayerMan
