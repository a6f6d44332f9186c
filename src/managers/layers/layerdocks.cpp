/*
 * Builds the contents of the two layer docks and ties them to a LayeredNode. Each widget owns its
 * table model, and setLayeredNode hands a new node to it. The layer list turns button clicks into
 * signals, with a row number where one is needed, and leaves the change itself to the receiver.
 * The idea list passes selections both ways: the node's selectionChanged updates the table rows,
 * and a change of the table's selection is written to the ideas. Both init methods can run
 * repeatedly and rebuild the layout around widgets that are kept.
 */
#include "managers/layers/layerdocks.h"

#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/features/featuremanager.h"
#include "icons/icondatabase.h"
#include "icons/markerdatabase.h"
#include "widgets/delegates/checkboxdelegate.h"
#include "widgets/delegates/comboboxdelegate.h"
#include "widgets/delegates/radiobuttondelegate.h"

#include <QHeaderView>
#include <QSet>

namespace Velto::LayerMan {

using FeatureMan::FeatureManager;

namespace {

// Without an icon database the result is an empty icon, so the buttons can still be made.
QIcon databaseIcon(const char *name)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(QString::fromLatin1(name)) : QIcon();
}

} // namespace

LayerSelectionWidget::LayerSelectionWidget(QWidget *parent, Qt::DockWidgetArea area)
    : QWidget(parent)
    , m_model(this)
{
    init(area);
}

// Runs from the constructor and again when the dock reports a new location. Buttons and table are
// made once and reused; only the layouts are built anew.
void LayerSelectionWidget::init(Qt::DockWidgetArea)
{
    // The old layouts must be gone before the new one is made, because a QWidget takes just one
    // top-level layout. Deleting a layout leaves its widgets alive, and the QPointers to the
    // layouts become null by themselves.
    if (m_buttonRow) {
        m_buttonRow->removeWidget(m_addButton);
        m_buttonRow->removeWidget(m_deleteButton);
        delete m_buttonRow.data();
    }
    if (m_layout) {
        m_layout->removeWidget(m_table);
        delete m_layout.data();
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    if (!m_addButton) {
        m_addButton = new QToolButton(this);
        m_addButton->setIcon(databaseIcon("plus"));
        m_addButton->setAutoRaise(true);
        m_addButton->setWhatsThis(tr("Click here to add an empty layer."));
        m_addButton->setToolTip(tr("Add empty layer"));
        connect(m_addButton, &QToolButton::clicked, this, &LayerSelectionWidget::handleAddLayerClicked);
    }
    if (!m_deleteButton) {
        m_deleteButton = new QToolButton(this);
        m_deleteButton->setIcon(databaseIcon("minus"));
        m_deleteButton->setAutoRaise(true);
        m_deleteButton->setWhatsThis(tr("Click here to delete the currently highlighted layer."));
        m_deleteButton->setToolTip(tr("Delete layer"));
        connect(m_deleteButton, &QToolButton::clicked, this, &LayerSelectionWidget::handleDeleteLayerClicked);
    }
    row->addWidget(m_addButton);
    row->addWidget(m_deleteButton);
    row->addStretch();
    if (!m_table) {
        m_table = new QTableView(this);
        m_table->setModel(&m_model);
        m_table->horizontalHeader()->setStretchLastSection(true);
        auto *radio = new UIUtil::RadioButtonDelegate(m_table);
        radio->setColumns({ 0 });
        m_table->setItemDelegate(radio);
    }
    layout->addWidget(m_table);
    layout->addLayout(row);
    m_layout = layout;
    m_buttonRow = row;
}

// A repeated node is ignored, so callers can pass it after each focus or document change. The
// model is compared separately because model() lets other code set its node directly.
void LayerSelectionWidget::setLayeredNode(Document::LayeredNode *node)
{
    if (node == m_node.data())
        return;
    m_node = node;
    if (m_model.layeredNode() != node)
        m_model.setLayeredNode(node);
}

void LayerSelectionWidget::setCurrentLayer(int layer)
{
    if (m_node && layer >= 0 && layer < m_node->noOfLayers())
        m_model.setCurrentLayer(layer);
}

void LayerSelectionWidget::handleAddLayerClicked()
{
    emit addLayer();
}

void LayerSelectionWidget::handleDeleteLayerClicked()
{
    const QModelIndex current = m_table ? m_table->currentIndex() : QModelIndex();
    // An invalid index has row -1, which must not leave here as a layer number.
    if (current.isValid())
        emit deleteLayer(current.row());
}

void LayerSelectionWidget::handleLockLayerClicked()
{
    const QModelIndex current = m_table ? m_table->currentIndex() : QModelIndex();
    if (current.isValid())
        emit lockLayer(current.row());
}

void LayerSelectionWidget::refresh()
{ }

LayeredIdeaNodesWidget::LayeredIdeaNodesWidget(QWidget *parent, Qt::DockWidgetArea area)
    : QWidget(parent)
    , m_model(this, nullptr, true, true)
{
    init(area);
}

void LayeredIdeaNodesWidget::init(Qt::DockWidgetArea)
{
    if (m_layout) {
        m_layout->removeWidget(m_table);
        delete m_layout.data();
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_table)
        m_table = new QTableView(this);
    layout->addWidget(m_table);
    m_layout = layout;
    // On later runs the model is already set; Qt then returns early and the table keeps the
    // selection model that setLayeredNode installs once.
    m_table->setModel(&m_model);
    m_table->horizontalHeader()->setStretchLastSection(true);
    if (!m_checkDelegate)
        m_checkDelegate = new UIUtil::CheckBoxDelegate(this);
    m_table->setItemDelegate(m_checkDelegate);
    // A column delegate takes precedence over the table-wide one, so the combo box wins in the
    // status column. A negative column number means there is no such column to give it to.
    if (FeatureManager::isFeatureEnabled(ideaStatusFeature)) {
        if (!m_statusDelegate)
            m_statusDelegate = new UIUtil::ComboBoxDelegate(this);
        if (m_model.statusColumn() >= 0)
            m_table->setItemDelegateForColumn(m_model.statusColumn(), m_statusDelegate);
    }
    m_table->horizontalHeader()->setSectionsClickable(true);
    // A unique connection, because init runs again when the dock moves and would otherwise add one
    // more call per click each time.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &LayeredIdeaNodesWidget::handleHeaderSectionClicked, Qt::UniqueConnection);
}

void LayeredIdeaNodesWidget::setLayeredNode(Document::LayeredNode *node)
{
    if (node == m_node.data())
        return;
    // The old node is disconnected before m_node changes, or its selection changes would go on
    // arriving for a node no longer shown.
    if (m_node)
        disconnect(m_node, nullptr, this, nullptr);
    m_node = node;
    if (node)
        connect(node, &Document::Node::selectionChanged, this,
            &LayeredIdeaNodesWidget::handleDocumentSelectionChanged);
    if (m_model.layeredNode() != node)
        m_model.setLayeredNode(node);
    m_model.setShowLocked(FeatureManager::isFeatureEnabled(lockIdeasFeature));
    m_model.setShowStatus(FeatureManager::isFeatureEnabled(ideaStatusFeature));
    if (FeatureManager::isFeatureEnabled(ideaStatusFeature) && m_statusDelegate) {
        // Emptied first, since otherwise each new node would append the status list again. Without
        // settings or a style the list stays empty.
        m_statusDelegate->clear();
        Document::DocumentSettings *settings = node ? node->documentSettings() : nullptr;
        Document::IdeaMapStyle *style = settings ? settings->ideaMapStyle() : nullptr;
        if (style) {
            const QStringList texts = style->ideaStatusMarkerTextList();
            const QStringList markers = style->ideaStatusMarkerFileNameList();
            IconDB::MarkerDatabase *database
                = IconDB::MarkerDatabaseImpl::exists() ? IconDB::MarkerDatabaseImpl::Instance() : nullptr;
            // The position i is passed along with each text. Markers may be fewer than texts: with
            // 4 texts and 3 markers, item 3 gets its text alone, as does an item whose marker the
            // database lacks.
            for (int i = 0; i < texts.size(); ++i) {
                const QString marker = i < markers.size() ? markers.at(i) : QString();
                if (database && !marker.isEmpty() && database->contains(marker))
                    m_statusDelegate->addItem(QIcon(database->pixmap(marker)), texts.at(i), i);
                else
                    m_statusDelegate->addItem(texts.at(i), i);
            }
        }
        // The column is read again because setShowStatus has just run, and it may differ from the
        // one init saw.
        if (m_table && m_model.statusColumn() >= 0)
            m_table->setItemDelegateForColumn(m_model.statusColumn(), m_statusDelegate);
    }
    // The signal reports later changes only, so the present columns are applied by hand first.
    handleCheckBoxColumsChanged(m_model.checkBoxColumns());
    connect(&m_model, &Document::LayeredIdeaNodesModel::checkBoxColumnsChanged, this,
        &LayeredIdeaNodesWidget::handleCheckBoxColumsChanged, Qt::UniqueConnection);
    // Made once and kept for later nodes. Qt accepts a selection model only if it works on the
    // view's own model, so init must have set m_model before this.
    if (!m_selection && m_table) {
        m_selection = new QItemSelectionModel(&m_model, this);
        m_table->setSelectionModel(m_selection);
        connect(m_selection, &QItemSelectionModel::selectionChanged, this,
            &LayeredIdeaNodesWidget::handleModelSelectionChanged);
    }
}

void LayeredIdeaNodesWidget::handleCheckBoxColumsChanged(const QList<int> &columns)
{
    if (!m_table || !m_checkDelegate)
        return;
    // This replaces an earlier column delegate, such as the status combo box on a column that now
    // holds check marks; the table-wide delegate would lose to it.
    for (int column : columns)
        m_table->setItemDelegateForColumn(column, m_checkDelegate);
    m_checkDelegate->setColumns(columns);
}

// m_visible must be set before the call, because handleDocumentSelectionChanged returns at once
// while it is false. Selections made while the dock was hidden are caught up with here.
void LayeredIdeaNodesWidget::handleVisibilityChanged(bool visible)
{
    m_visible = visible;
    if (visible)
        handleDocumentSelectionChanged();
}

// Applies only the difference between the document's selection and the table's. With ideas of rows
// 1 and 3 selected and table rows 1 and 2, row 2 is deselected, row 3 selected and row 1 left
// alone. Equal sets cause no selection change, which stops the two directions from calling each
// other endlessly.
void LayeredIdeaNodesWidget::handleDocumentSelectionChanged()
{
    if (!m_visible || !m_selection || !m_node)
        return;
    // Rows, as sets: a large selection is compared in linear time.
    QSet<int> wanted;
    Document::NodeVectorIterator it = m_node->selectedChildIterator();
    for (it.toFront(); !it.atEnd(); it.next()) {
        auto *idea = dynamic_cast<Document::IdeaNode *>(it.current());
        if (!idea)
            continue;
        // A selected idea that the model does not list has a negative row and is passed over.
        const int row = m_model.rowOfIdea(idea->id());
        if (row >= 0)
            wanted.insert(row);
    }
    QSet<int> current;
    QItemSelection deselect;
    for (const QModelIndex &index : m_selection->selectedIndexes()) {
        current.insert(index.row());
        if (!wanted.contains(index.row()))
            deselect.select(index, index);
    }
    QItemSelection select;
    for (int row : qAsConst(wanted)) {
        if (!current.contains(row)) {
            const QModelIndex index = m_model.index(row, 0);
            select.select(index, index);
        }
    }
    if (!deselect.isEmpty())
        m_selection->select(deselect, QItemSelectionModel::Deselect);
    if (!select.isEmpty())
        m_selection->select(select, QItemSelectionModel::Select);
    // The cells are painted on the viewport, so update() on the table itself would not redraw
    // them.
    if (m_table)
        m_table->viewport()->update();
}

void LayeredIdeaNodesWidget::handleModelSelectionChanged(
    const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!m_node)
        return;
    // A row can occur once per column in these lists. Testing the idea's state first makes the
    // repeats harmless and avoids setting what the document already has.
    for (const QModelIndex &index : deselected.indexes()) {
        Document::IdeaNode *idea = m_model.ideaAt(index.row());
        if (idea && idea->isSelected())
            idea->setSelected(false);
    }
    for (const QModelIndex &index : selected.indexes()) {
        Document::IdeaNode *idea = m_model.ideaAt(index.row());
        if (idea && !idea->isSelected())
            idea->setSelected(true);
    }
}

void LayeredIdeaNodesWidget::handleHeaderSectionClicked(int)
{ }

void LayeredIdeaNodesWidget::setCurrentLayer(int)
{ }

void LayeredIdeaNodesWidget::refresh()
{ }

} // namespace Velto::LayerMan
