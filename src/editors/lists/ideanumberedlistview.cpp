/*
 * Shows a table of numbered ideas together with a box that picks the numbering set, for images and
 * for tables. The two kinds differ in a SetKind of names, member pointers and a function that
 * lists the set names, and the shared code reaches the idea's set through these pointers. A choice
 * in the box goes to the idea, and the idea's change signal brings the box in line. Selections
 * made by the code block the box's signals, so they do not count as a choice of the user.
 */
#include "editors/lists/ideanumberedlistview.h"

#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/imagestyle.h"
#include "document/styles/tablestyle.h"
#include "io/models/idealoimodel.h"
#include "io/models/idealotmodel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QModelIndex>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using Velto::Document::DocumentSettings;
using Velto::Document::IdeaNode;

namespace Velto::DocUI {

// The base is built before m_kind exists, so the table name has to come from the kind parameter.
IdeaNumberedListView::IdeaNumberedListView(IdeaNode *idea, QWidget *parent, bool showTitle, int layer,
    ViewMan::LineEditSpellFactory *spelling, const SetKind &kind, const QString &setLabel,
    Document::NumberedIdeasModel *model)
    : IdeaListView(idea, parent, showTitle, spelling, kind.tableName)
    , m_kind(kind)
    , m_layer(layer)
    , m_model(model)
    , m_label(new QLabel(setLabel, this))
    , m_setCB(new QComboBox(this))
{
    // The model arrives without a parent; from here on the view deletes it with its other
    // children.
    m_model->setParent(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_setCB->setObjectName(QString::fromLatin1(kind.setListName));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addWidget(m_label);
    row->addWidget(m_setCB);
    row->addStretch(1);
    m_layout->addLayout(row);

    fillSets();
    connect(m_setCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &IdeaNumberedListView::onSetIndexChanged);
    if (idea) {
        connect(idea, kind.setChanged, this, &IdeaNumberedListView::onIdeaNodeSetChanged);
        if (DocumentSettings *settings = idea->documentSettings())
            connect(settings, kind.styleChanged, this, &IdeaNumberedListView::onDocumentSettingsStyleChanged);
    }
    // Comes last: the table goes below the set row, and the lock applied in this call reaches
    // m_setCB, which must exist by then.
    finishSetUp(m_model);
}

IdeaNumberedListView::~IdeaNumberedListView() = default;

void IdeaNumberedListView::setLayer(int layer)
{
    // Asking for the current layer again leaves the model and its rows alone.
    if (layer == m_layer)
        return;
    m_layer = layer;
    m_model->setLayer(layer);
}

void IdeaNumberedListView::rebuildModel()
{
    m_model->refresh();
}

void IdeaNumberedListView::applyLock(bool locked)
{
    IdeaListView::applyLock(locked);
    m_setCB->setEnabled(!locked);
}

void IdeaNumberedListView::fillSets()
{
    // Refilling is no edit: the idea's own set is selected again.
    const QSignalBlocker blocker(m_setCB);
    m_setCB->clear();
    const DocumentSettings *settings = m_idea ? m_idea->documentSettings() : nullptr;
    if (!settings)
        return;
    const QStringList names = m_kind.setNames(*settings);
    // The item data is the position in the list of names, and that number is what the idea holds
    // as its set. With three names the data are 0, 1 and 2, so a set of 1 selects the second name.
    // A set of 5 is not found: findData() gives -1 and the box shows no choice.
    for (int i = 0; i < names.size(); ++i)
        m_setCB->addItem(names.at(i), i);
    m_setCB->setCurrentIndex(m_setCB->findData((m_idea.data()->*m_kind.set)()));
}

void IdeaNumberedListView::selectSet(int set)
{
    const QSignalBlocker blocker(m_setCB);
    m_setCB->setCurrentIndex(m_setCB->findData(set));
}

// Index -1 means that the box has no current item, and it is not passed on as a set. On a locked
// idea the choice is taken back by selecting the idea's own set again.
void IdeaNumberedListView::onSetIndexChanged(int index)
{
    if (!m_idea || index < 0)
        return;
    if (m_idea->isLocked()) {
        selectSet((m_idea.data()->*m_kind.set)());
        return;
    }
    (m_idea.data()->*m_kind.setSet)(m_setCB->itemData(index).toInt());
}

void IdeaNumberedListView::onIdeaNodeSetChanged(const QUuid &, int set)
{
    selectSet(set);
}

void IdeaNumberedListView::onDocumentSettingsStyleChanged()
{
    fillSets();
}

void IdeaNumberedListView::rowDoubleClicked(const QModelIndex &index)
{
    const QUuid id
        = index.column() == 0 ? m_model->referringIdAt(index.row(), 0) : m_model->ideaIdAt(index.row());
    if (!siblingIdea(id))
        return;
    if (index.column() == 0)
        emit anchorClicked(id);
    else
        emit anchorDoubleClicked(id);
}

IdeaLOIView::IdeaLOIView(
    IdeaNode *idea, QWidget *parent, bool showTitle, int layer, ViewMan::LineEditSpellFactory *spelling)
    : IdeaNumberedListView(idea, parent, showTitle, layer, spelling,
        SetKind { "imageSetCB", "imagesTV", &IdeaNode::imageSet, &IdeaNode::setImageSet,
            &IdeaNode::imageSetChanged,
            [](const DocumentSettings &settings) {
                // A document without an image style gives an empty list of names, which leaves the
                // box without entries.
                return settings.imageStyle() ? settings.imageStyle()->imageSetNames() : QStringList();
            },
            &DocumentSettings::imageStyleChanged },
        tr("This list idea contains image set:"), new Document::IdeaLOIModel(idea, layer))
{ }

IdeaLOIView::~IdeaLOIView() = default;

IdeaLOTView::IdeaLOTView(
    IdeaNode *idea, QWidget *parent, bool showTitle, int layer, ViewMan::LineEditSpellFactory *spelling)
    : IdeaNumberedListView(idea, parent, showTitle, layer, spelling,
        SetKind { "tableSetCB", "tablesTV", &IdeaNode::tableSet, &IdeaNode::setTableSet,
            &IdeaNode::tableSetChanged,
            [](const DocumentSettings &settings) {
                return settings.tableStyle() ? settings.tableStyle()->tableSetNames() : QStringList();
            },
            &DocumentSettings::tableStyleChanged },
        tr("This list idea contains table set:"), new Document::IdeaLOTModel(idea, layer))
{
    // Unlike the list of images, this form keeps the style's margins around its rows.
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    // Set in this body because the base constructor, which has already run, puts the margins to 0.
    m_layout->setContentsMargins(margin, margin, margin, margin);
}

IdeaLOTView::~IdeaLOTView() = default;

} // namespace Velto::DocUI
