/*
 * Edits the reference data of one idea through a form and a table, with data flowing both ways.
 * User input goes from the combo box, the title line and the table cells to the idea, and the
 * idea's signals bring the stored state back into the widgets. The table reads and writes through
 * the fields model, while the delegate supplies its cell editors. The constructor fills the
 * widgets before it connects their signals, so that filling them is not taken for user input. The
 * handlers test the lock again before they write to the idea.
 */
#include "editors/references/ideabibrefedit.h"

#include "app/env/appenv.h"
#include "app/views/lineeditspell.h"
#include "document/ideas/ideanode.h"
#include "editors/references/bibrefauthoredit.h"
#include "editors/references/ideabibreffieldsdelegate.h"
#include "editors/references/ideabibreffieldsmodel.h"
#include "foundation/features/featuremanager.h"
#include "references/model/bibutils.h"
#include "richtext/openurl.h"
#include "widgets/layout/tableviewautoresizer.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScroller>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using Velto::Document::IdeaNode;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace Velto::DocUI {

namespace {
constexpr int spellCheckerFeature = 58;
}

// A null idea is accepted: the title stays empty, no type is selected, the table has no rows and
// applyLock() makes the form read-only.
IdeaBibRefEdit::IdeaBibRefEdit(
    IdeaNode *idea, QWidget *parent, bool showTitle, ViewMan::LineEditSpellFactory *spelling)
    : QWidget(parent)
    , DocUIWidget(idea)
    , m_fieldsModel(new IdeaBibRefFieldsModel(idea, this))
    , m_delegate(new IdeaBibRefFieldsDelegate(idea, this))
    , m_titleTL(new QLabel(tr("Idea &Title:"), this))
    , m_titleLE(new QLineEdit(this))
    , m_bibRefTypeCB(new QComboBox(this))
    , m_bibRefTypeHelpTB(new QToolButton(this))
    , m_bibRefFieldsTV(new QTableView(this))
{
    m_titleLE->setObjectName(QStringLiteral("titleLE"));
    m_bibRefTypeCB->setObjectName(QStringLiteral("bibRefTypeCB"));
    m_bibRefTypeHelpTB->setObjectName(QStringLiteral("bibRefTypeHelpTB"));
    m_bibRefFieldsTV->setObjectName(QStringLiteral("bibRefFieldsTV"));
    m_titleLE->setPlaceholderText(tr("[Idea Title]"));
    m_titleTL->setBuddy(m_titleLE);
    auto *typeLabel = new QLabel(tr("Reference T&ype:"), this);
    typeLabel->setBuddy(m_bibRefTypeCB);
    m_bibRefTypeHelpTB->setText(QStringLiteral("?"));
    auto *dataLabel = new QLabel(tr("Reference &Data:"), this);
    dataLabel->setBuddy(m_bibRefFieldsTV);
    m_bibRefFieldsTV->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    m_bibRefFieldsTV->setSelectionMode(QAbstractItemView::SingleSelection);
    m_bibRefFieldsTV->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(m_bibRefTypeCB, 1);
    typeRow->addWidget(m_bibRefTypeHelpTB);
    auto *form = new QFormLayout;
    form->addRow(m_titleTL, m_titleLE);
    form->addRow(typeLabel, typeRow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(dataLabel);
    layout->addWidget(m_bibRefFieldsTV);
    setTabOrder(m_titleLE, m_bibRefTypeCB);
    setTabOrder(m_bibRefTypeCB, m_bibRefTypeHelpTB);
    setTabOrder(m_bibRefTypeHelpTB, m_bibRefFieldsTV);

    // The gesture is grabbed on the viewport, the widget that receives the table's mouse events,
    // so that dragging with the left button scrolls the table.
    QScroller::grabGesture(m_bibRefFieldsTV->viewport(), QScroller::LeftMouseButtonGesture);

    if (showTitle) {
        setFocusProxy(m_titleLE);
        if (idea) {
            m_titleLE->setText(idea->title());
            setWindowTitle(idea->title());
        }
        if (spelling && FeatureMan::FeatureManager::isFeatureEnabled(spellCheckerFeature))
            spelling->createSpellLineEdit(m_titleLE);
    } else {
        m_titleTL->hide();
        m_titleLE->hide();
    }

    const QList<int> types = BibUtils::refTypes();
    for (int type : types)
        m_bibRefTypeCB->addItem(BibUtils::refTypeDisplayName(type), type);
    // The button is disabled because it has no click action; it only carries the tooltip that
    // describes the type.
    m_bibRefTypeHelpTB->setEnabled(false);
    // Opening writes nothing: an idea without a type shows none until the user picks one.
    m_bibRefTypeCB->setCurrentIndex(idea ? m_bibRefTypeCB->findData(idea->refType()) : -1);
    // With no type selected, the tooltip describes the first type in the list. If the list is
    // empty, value(0) gives 0 instead of failing.
    setTypeToolTips(
        m_bibRefTypeCB->currentIndex() >= 0 ? m_bibRefTypeCB->currentData().toInt() : types.value(0));

    // Connected only after the combo box is filled: adding the first item to an empty combo box
    // selects it, which would otherwise store that type in the idea.
    connect(m_titleLE, &QLineEdit::editingFinished, this, &IdeaBibRefEdit::onTitleEditingFinished);
    connect(m_bibRefTypeCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &IdeaBibRefEdit::onBibRefTypeCBIndexChanged);
    if (idea) {
        connect(idea, qOverload<const QUuid &, const QString &>(&Document::Node::titleChanged), this,
            &IdeaBibRefEdit::onIdeaNodeTitleChanged);
        connect(idea, qOverload<>(&Document::Node::contentsChanged), this,
            &IdeaBibRefEdit::onIdeaNodeContentsChanged);
        connect(idea, &IdeaNode::isLockedChanged, this, &IdeaBibRefEdit::onIdeaNodeIsLockedChanged);
    }

    // The model comes before the column settings below, because the header has no sections to hide
    // until a model supplies its columns.
    m_bibRefFieldsTV->setModel(m_fieldsModel);
    m_bibRefFieldsTV->setItemDelegate(m_delegate);
    m_bibRefFieldsTV->horizontalHeader()->setStretchLastSection(true);
    m_bibRefFieldsTV->horizontalHeader()->hide();
    m_bibRefFieldsTV->verticalHeader()->hide();
    connect(m_bibRefFieldsTV, &QTableView::doubleClicked, this, &IdeaBibRefEdit::onBibRefFieldDoubleClicked);
    connect(m_bibRefFieldsTV, &QTableView::clicked, this, &IdeaBibRefEdit::onBibRefFieldClicked);
    // The key column is hidden but still needed: the delegate reads the field key from it to
    // choose the cell editor. The description remains reachable as the tooltip of the name column.
    m_bibRefFieldsTV->setColumnHidden(IdeaBibRefFieldsModel::KeyColumn, true);
    m_bibRefFieldsTV->setColumnHidden(IdeaBibRefFieldsModel::DescriptionColumn, true);

    const QFont fieldFont = VeltoBase::AppEnv::instance()->textFieldFont();
    m_titleLE->setFont(fieldFont);
    m_bibRefFieldsTV->setFont(fieldFont);

    // The table grows with its rows instead of scrolling.
    new UIUtil::TableViewAutoResizer(
        m_bibRefFieldsTV, false, true, false, false, false, false, true, false, false, 0, 0);

    // The slot is called by hand once, since no signal has arrived yet, to fit the name column to
    // the rows already loaded.
    onIdeaNodeContentsChanged();
    applyLock();
    // From here on the widget's minimum and maximum size follow the layout, so the form takes on
    // the height that its table needs.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

IdeaBibRefEdit::~IdeaBibRefEdit() = default;

void IdeaBibRefEdit::refresh()
{
    onIdeaNodeContentsChanged();
}

void IdeaBibRefEdit::setTypeToolTips(int type)
{
    const QString description = BibUtils::refTypeDescription(type);
    m_bibRefTypeCB->setToolTip(description);
    m_bibRefTypeHelpTB->setToolTip(description);
}

// A missing idea counts as locked. The table is not touched here, because the model stops offering
// editable cells by itself while the idea is locked.
void IdeaBibRefEdit::applyLock()
{
    const bool locked = !m_idea || m_idea->isLocked();
    m_titleLE->setReadOnly(locked);
    m_bibRefTypeCB->setEnabled(!locked);
}

// The model connected to the same signal in its own constructor, before this widget did, and Qt
// calls slots in the order of connection. The rows are therefore already rebuilt when the name
// column is measured below.
void IdeaBibRefEdit::onIdeaNodeContentsChanged()
{
    if (!m_idea)
        return;
    // A type that is not in the list gives -1, which clears the selection; the tooltips then keep
    // their previous text.
    const int index = m_bibRefTypeCB->findData(m_idea->refType());
    if (index != m_bibRefTypeCB->currentIndex()) {
        // Following the idea is no edit.
        const QSignalBlocker blocker(m_bibRefTypeCB);
        m_bibRefTypeCB->setCurrentIndex(index);
        if (index >= 0)
            setTypeToolTips(m_idea->refType());
    }
    m_bibRefFieldsTV->resizeColumnToContents(IdeaBibRefFieldsModel::NameColumn);
}

void IdeaBibRefEdit::onIdeaNodeIsLockedChanged(const QUuid &, bool)
{
    applyLock();
}

// Setting the text from code does not emit editingFinished, so a title that comes from the idea is
// not written back to it.
void IdeaBibRefEdit::onIdeaNodeTitleChanged(const QUuid &, const QString &title)
{
    m_titleLE->setText(title);
    setWindowTitle(title);
}

void IdeaBibRefEdit::onBibRefTypeCBIndexChanged(int index)
{
    // An index of -1 means that the selection was cleared, which is not a choice to store.
    if (!m_idea || index < 0)
        return;
    const int type = m_bibRefTypeCB->itemData(index, Qt::UserRole).toInt();
    if (m_idea->isLocked()) {
        // Refused: show the idea's type again.
        const QSignalBlocker blocker(m_bibRefTypeCB);
        m_bibRefTypeCB->setCurrentIndex(m_bibRefTypeCB->findData(m_idea->refType()));
        return;
    }
    // The combo box already shows the new type here, so a contentsChanged raised by this call
    // finds equal indexes and leaves the selection alone.
    m_idea->setRefType(type);
    m_bibRefFieldsTV->resizeColumnToContents(IdeaBibRefFieldsModel::NameColumn);
    setTypeToolTips(type);
}

// QLineEdit emits editingFinished on Return and on loss of focus, so the comparison keeps an
// unchanged title from becoming another undo step.
void IdeaBibRefEdit::onTitleEditingFinished()
{
    if (m_idea && !m_idea->isLocked() && m_titleLE->text() != m_idea->title())
        m_idea->setTitle(m_titleLE->text());
}

void IdeaBibRefEdit::setSafe()
{
    // isHidden() tells whether the title field itself is hidden, not whether a parent window is. A
    // hidden field may hold no title at all, and storing it would overwrite the idea's title with
    // an empty text.
    if (!m_titleLE->isHidden())
        onTitleEditingFinished();
}

// A title still being typed has not yet raised editingFinished, so it is stored before the widget
// closes.
void IdeaBibRefEdit::closeEvent(QCloseEvent *event)
{
    setSafe();
    QWidget::closeEvent(event);
}

void IdeaBibRefEdit::onBibRefFieldDoubleClicked(const QModelIndex &index)
{
    // The display role cuts long values and adds an ellipsis, which would spoil a long address;
    // the edit role gives the value whole.
    const int role = index.column() == IdeaBibRefFieldsModel::ValueColumn ? Qt::EditRole : Qt::DisplayRole;
    const QString text = index.data(role).toString().trimmed();
    if (text.isEmpty())
        return;
    // openUrl decides what opens at once and what needs the user's consent.
    if (QUrl(text, QUrl::TolerantMode).isValid())
        UIUtil::openUrl(text);
}

// Starts editing on a single click, which the table's edit triggers do not include. The field key
// depends on the row alone, so for a person list a click on the field's name opens the dialog too.
void IdeaBibRefEdit::onBibRefFieldClicked(const QModelIndex &index)
{
    if (!m_idea || !index.isValid())
        return;
    const int key = m_fieldsModel->fieldKey(index.row());
    if (BibUtils::isPersonListField(key)) {
        if (m_idea->isLocked())
            return;
        BibRefAuthorEdit dialog(m_fieldsModel->fieldValue(index.row()).toString(), this);
        // The idea can become locked while the dialog is open; setFieldValue() tests the lock
        // again before it stores the list.
        if (dialog.exec() == QDialog::Accepted)
            m_fieldsModel->setFieldValue(index.row(), QVariant(dialog.personList()));
        return;
    }
    // For a locked idea or the name column the model's flags lack ItemIsEditable, so the view
    // opens no editor.
    m_bibRefFieldsTV->edit(index);
}

} // namespace Velto::DocUI
