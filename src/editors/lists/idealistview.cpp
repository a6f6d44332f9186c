/*
 * Builds the common frame of the list views and routes events between the widgets and the idea.
 * Construction has two steps: the constructor makes the widgets and connects the idea, then the
 * subclass adds its own rows and calls finishSetUp(), which attaches the model and the table's
 * signals. Later changes of the idea's title, contents or lock update the view, and finishing the
 * title edit writes to the idea. Clicks on rows need an idea and a valid index before they reach
 * the virtual row handlers.
 */
#include "editors/lists/idealistview.h"

#include "app/env/appenv.h"
#include "app/views/lineeditspell.h"
#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"
#include "widgets/layout/tableviewautoresizer.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScroller>
#include <QTableView>
#include <QVBoxLayout>

using Velto::Document::IdeaNode;

namespace Velto::DocUI {

namespace {
constexpr int listViewSpellCheckerFeature = 58;
}

IdeaListView::IdeaListView(IdeaNode *idea, QWidget *parent, bool showTitle,
    ViewMan::LineEditSpellFactory *spelling, const char *tableName)
    : QWidget(parent)
    , DocUIWidget(idea)
    , m_layout(new QVBoxLayout(this))
    , m_formLayout(new QFormLayout)
    , m_showTitle(showTitle)
    , m_titleTL(new QLabel(tr("Idea &Title:"), this))
    , m_titleLE(new QLineEdit(this))
    , m_tableView(new QTableView(this))
{
    resize(418, 224);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_formLayout->setObjectName(QStringLiteral("formLayout"));
    m_formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_titleTL->setObjectName(QStringLiteral("titleTL"));
    m_titleLE->setObjectName(QStringLiteral("titleLE"));
    m_titleLE->setPlaceholderText(tr("[Title]"));
    m_titleTL->setBuddy(m_titleLE);
    m_tableView->setObjectName(QString::fromLatin1(tableName));
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_formLayout->addRow(m_titleTL, m_titleLE);
    m_layout->addLayout(m_formLayout);

    // Kinetic scrolling by touch only: a mouse-driven scroller would hold back the clicks on rows.
    QScroller::grabGesture(m_tableView->viewport(), QScroller::TouchGesture);
    // Without a title row the label and field are hidden, not left out, so the code that sets the
    // title or the lock needs no case for them.
    if (m_showTitle) {
        setFocusProxy(m_titleLE);
    } else {
        m_titleTL->hide();
        m_titleLE->hide();
    }
    if (idea) {
        m_titleLE->setText(idea->title());
        setWindowTitle(idea->title());
    }
    if (m_showTitle && spelling && FeatureMan::FeatureManager::isFeatureEnabled(listViewSpellCheckerFeature))
        spelling->createSpellLineEdit(m_titleLE);
    const QFont fieldFont = VeltoBase::AppEnv::instance()->textFieldFont();
    m_titleLE->setFont(fieldFont);
    m_tableView->setFont(fieldFont);

    connect(m_titleLE, &QLineEdit::editingFinished, this, &IdeaListView::onTitleEditingFinished);
    if (idea) {
        connect(idea, qOverload<const QString &>(&Document::Node::titleChanged), this,
            &IdeaListView::onIdeaNodeTitleChanged);
        connect(idea, qOverload<>(&Document::Node::contentsChanged), this, &IdeaListView::refresh);
        connect(idea, &IdeaNode::isLockedChanged, this, &IdeaListView::onIdeaNodeLockedChanged);
    }
}

IdeaListView::~IdeaListView() = default;

// Runs from the subclass constructor, not from this class's, because applyLock() is virtual:
// called during the base constructor it would not reach the subclass's version, and the set box of
// a numbered list would stay enabled on a locked idea.
void IdeaListView::finishSetUp(QAbstractItemModel *model)
{
    m_layout->addWidget(m_tableView);
    m_tableView->setModel(model);
    QHeaderView *header = m_tableView->horizontalHeader();
    header->show();
    m_tableView->verticalHeader()->hide();
    m_tableView->setSortingEnabled(true);
    // Enabling sorting already sorts by the header's current indicator, so this call is what fixes
    // column 0 ascending as the start.
    m_tableView->sortByColumn(0, Qt::AscendingOrder);
    // Fitted to their contents only now: each change of the sort indicator above would measure every
    // column of up to a thousand rows again.
    for (int section = 0; section < header->count(); ++section)
        header->setSectionResizeMode(section, QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
    connect(m_tableView, &QTableView::doubleClicked, this, &IdeaListView::onTableDoubleClicked);
    connect(m_tableView, &QTableView::clicked, this, &IdeaListView::onTableClicked);
    // Embedded, the whole list shows in the text view instead of scrolling on its own.
    if (!m_showTitle)
        new UIUtil::TableViewAutoResizer(
            m_tableView, false, true, false, false, true, false, true, false, false, 0, 0);
    m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // A view without an idea counts as locked, so its title cannot be typed into.
    applyLock(!m_idea || m_idea->isLocked());
}

void IdeaListView::setSafe()
{ }

void IdeaListView::refresh()
{
    if (m_idea)
        rebuildModel();
}

void IdeaListView::applyLock(bool locked)
{
    m_titleLE->setReadOnly(locked);
}

// A null id is answered without a lookup. Callers take a null result as a row that leads nowhere.
IdeaNode *IdeaListView::siblingIdea(const QUuid &id) const
{
    if (!m_idea || id.isNull())
        return nullptr;
    return IdeaNode::toIdeaNode(m_idea->siblingById(id));
}

void IdeaListView::closeEvent(QCloseEvent *event)
{
    // Virtual, so a subclass that does hold pending input can store it here before the window
    // closes.
    setSafe();
    QWidget::closeEvent(event);
}

// The lock is tested again at the moment of writing, so a lock set while the title was being typed
// keeps that text out of the idea.
void IdeaListView::onTitleEditingFinished()
{
    if (m_idea && !m_idea->isLocked())
        m_idea->setTitle(m_titleLE->text());
}

// QLineEdit::setText() does not emit editingFinished, so a title taken over from the idea is not
// written back to it.
void IdeaListView::onIdeaNodeTitleChanged(const QString &title)
{
    m_titleLE->setText(title);
    setWindowTitle(title);
}

void IdeaListView::onIdeaNodeLockedChanged(const QUuid &, bool locked)
{
    applyLock(locked);
}

void IdeaListView::onTableDoubleClicked(const QModelIndex &index)
{
    if (m_idea && index.isValid())
        rowDoubleClicked(index);
}

void IdeaListView::onTableClicked(const QModelIndex &index)
{
    if (m_idea && index.isValid())
        rowClicked(index);
}

void IdeaListView::rowDoubleClicked(const QModelIndex &)
{ }

void IdeaListView::rowClicked(const QModelIndex &)
{ }

} // namespace Velto::DocUI
