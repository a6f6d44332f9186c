/*
 * Builds and runs a modal dialog in which the user picks an existing idea as a reference target or
 * asks for a new one. The constructor builds the form, fills its trees and lists from the target
 * idea's document, and drops the pages of disabled features. Each row keeps a guarded pointer to
 * its idea and looks the id up only when asked. A handler stores an id or raises a flag and then
 * accepts, and selection() turns that state into the result once the dialog has closed.
 * installReferenceSelection() hands the static run() to the reference view as its entry point.
 */
#include "references/ui/refselectiondialogimpl.h"

#include "document/core/node.h"
#include "document/core/nodetypes.h"
#include "document/ideas/headingidbatch.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideatreereader.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/headingid.h"
#include "icons/pixmapdatabase.h"
#include "references/model/bibutils.h"
#include "references/ui/refselectiondialogbase.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace Velto::RefMan {

using Document::IdeaNode;

namespace {

constexpr int refSelectionBibFeature = 152;
constexpr int refSelectionImageFeature = 115;
constexpr int refSelectionTableFeature = 114;

// Text, table of contents, bibliography, list of tables and list of images.
constexpr int textIdeaMask = IdeaNode::TextIdea | IdeaNode::TocIdea | IdeaNode::BibliographyIdea
    | IdeaNode::ListOfTablesIdea | IdeaNode::ListOfImagesIdea;

// Longer author and title texts of the reference rows are cut to this many characters and "...".
constexpr int refColumnLength = 30;

// The translation context is the form's class name. tr() in the dialog would look under the
// dialog's own class name instead.
QString refSelectionText(const char *text)
{
    return QCoreApplication::translate("RefSelectionDialogBase", text);
}

// Without a database instance the icon is empty and the tab shows its text only.
QIcon refPagePixmap(const char *name)
{
    IconDB::PixmapDatabase *pixmaps = IconDB::PixmapDatabaseImpl::Instance();
    return pixmaps ? QIcon(pixmaps->pixmap(QLatin1String(name))) : QIcon();
}

// A text of exactly 30 characters stays whole; one of 31 becomes 30 characters plus the dots, 33
// in all.
QString cutRefText(const QString &text)
{
    return text.size() > refColumnLength ? text.left(refColumnLength) + QStringLiteral("...") : text;
}

// The idea's id as text while it is in the document: a deleted idea may live on for its undo.
QVariant liveIdeaId(const IdeaNode *idea)
{
    // The invalid variant reads as an empty string, which choose() turns into a null id.
    if (!idea || idea->state() == Document::Node::Deleted)
        return QVariant();
    return idea->id().toString();
}

// A list entry that, like the tree rows, answers its idea's id only while the idea lives.
class IdeaListWidgetItem : public QListWidgetItem
{
public:
    // The idea must not be null here. Its title is copied once, so a later rename does not reach
    // the row.
    explicit IdeaListWidgetItem(IdeaNode *idea)
        : QListWidgetItem(idea->title())
        , m_idea(idea)
    { }

    QVariant data(int role) const override
    {
        if (role == Qt::UserRole)
            return liveIdeaId(m_idea.data());
        return QListWidgetItem::data(role);
    }

private:
    // Becomes null by itself when the idea is destroyed, which liveIdeaId() treats like a deleted
    // idea.
    QPointer<IdeaNode> m_idea;
};

} // namespace

IdeaTreeWidgetItem::IdeaTreeWidgetItem(IdeaNode *idea, int layer)
    : m_idea(idea)
    , m_layer(layer)
{ }

IdeaTreeWidgetItem::~IdeaTreeWidgetItem() = default;

IdeaNode *IdeaTreeWidgetItem::idea() const
{
    return m_idea.data();
}

// The id is the same for every column, so it does not matter which cell of a row was clicked.
QVariant IdeaTreeWidgetItem::data(int column, int role) const
{
    if (role == Qt::UserRole)
        return liveIdeaId(m_idea.data());
    return QTreeWidgetItem::data(column, role);
}

RefSelectionDialogImpl::RefSelectionDialogImpl(QWidget *parent, IdeaNode *targetIdea, int layer,
    bool canNewBibReference, bool canNewImage, bool canNewTable)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::RefSelectionDialogBase>())
    , m_targetIdea(targetIdea)
    , m_layer(layer)
{
    // Must come first: the widget pointers of the form are null until setupUi() has run.
    m_ui->setupUi(this);
    QTabWidget *tabs = m_ui->tabWidget;

    // The slot exists for list and for tree items, so qOverload has to name the tree version.
    connect(m_ui->textIdeasTW, &QTreeWidget::itemClicked, this,
        qOverload<QTreeWidgetItem *, int>(&RefSelectionDialogImpl::handleIdeaClicked));
    connect(m_ui->textIdeasTW, &QTreeWidget::itemDoubleClicked, this,
        qOverload<QTreeWidgetItem *, int>(&RefSelectionDialogImpl::handleIdeaDoubleClicked));
    fillTree(m_ui->textIdeasTW, textIdeaMask, textIdeaMask, false);
    tabs->setTabIcon(tabs->indexOf(m_ui->ideaRefsPage), refPagePixmap("textref"));

    if (FeatureMan::FeatureManager::isFeatureEnabled(refSelectionBibFeature)) {
        // Set before fillTree(), which writes the author, year and title columns only when the
        // tree has at least four.
        m_ui->bibRefsTW->setColumnCount(4);
        connect(m_ui->bibRefsTW, &QTreeWidget::itemClicked, this,
            qOverload<QTreeWidgetItem *, int>(&RefSelectionDialogImpl::handleBibRefClicked));
        connect(m_ui->bibRefsTW, &QTreeWidget::itemDoubleClicked, this,
            qOverload<QTreeWidgetItem *, int>(&RefSelectionDialogImpl::handleBibRefDoubleClicked));
        connect(
            m_ui->newBibRefPB, &QPushButton::clicked, this, &RefSelectionDialogImpl::handleNewBibRefClicked);
        fillTree(m_ui->bibRefsTW, IdeaNode::BibliographyIdea, IdeaNode::ReferenceIdea, true);
        tabs->setTabIcon(tabs->indexOf(m_ui->bibRefsPage), refPagePixmap("bibref"));
        if (!canNewBibReference) {
            m_ui->newBibRefPB->hide();
            m_ui->bibRefMessageL->setText(
                refSelectionText("Double-click to insert bibliographic reference."));
        }
    } else {
        // Pages are looked up with indexOf() because each removal shifts the later tabs.
        // removeTab() does not delete the page, so its widgets stay usable through m_ui.
        tabs->removeTab(tabs->indexOf(m_ui->bibRefsPage));
    }

    const bool images = FeatureMan::FeatureManager::isFeatureEnabled(refSelectionImageFeature);
    const bool tables = FeatureMan::FeatureManager::isFeatureEnabled(refSelectionTableFeature);
    if (images) {
        connect(
            m_ui->imageRefsLW, &QListWidget::itemClicked, this, &RefSelectionDialogImpl::handleImageClicked);
        connect(m_ui->imageRefsLW, &QListWidget::itemDoubleClicked, this,
            &RefSelectionDialogImpl::handleImageDoubleClicked);
        connect(
            m_ui->newImagePB, &QPushButton::clicked, this, &RefSelectionDialogImpl::handleNewImageClicked);
        tabs->setTabIcon(tabs->indexOf(m_ui->imageRefsPage), refPagePixmap("imageref"));
        if (!canNewImage) {
            m_ui->newImagePB->hide();
            m_ui->imageMessageL->setText(
                refSelectionText("Double-click to insert reference to the selected image."));
        }
    } else {
        tabs->removeTab(tabs->indexOf(m_ui->imageRefsPage));
    }
    if (tables) {
        connect(
            m_ui->tableRefsLW, &QListWidget::itemClicked, this, &RefSelectionDialogImpl::handleTableClicked);
        connect(m_ui->tableRefsLW, &QListWidget::itemDoubleClicked, this,
            &RefSelectionDialogImpl::handleTableDoubleClicked);
        connect(
            m_ui->newTablePB, &QPushButton::clicked, this, &RefSelectionDialogImpl::handleNewTableClicked);
        tabs->setTabIcon(tabs->indexOf(m_ui->tableRefsPage), refPagePixmap("tableref"));
        if (!canNewTable) {
            m_ui->newTablePB->hide();
            m_ui->tableMessageL->setText(
                refSelectionText("Double-click to insert reference to the selected table."));
        }
    } else {
        tabs->removeTab(tabs->indexOf(m_ui->tableRefsPage));
    }
    // One pass fills both lists, so with only one feature enabled the list on the removed page is
    // filled too, unseen.
    if (images || tables)
        fillLists();
}

RefSelectionDialogImpl::~RefSelectionDialogImpl() = default;

// Works in two phases: first the top rows from the document's direct child nodes, then the
// descendants from the pending stack. topMask filters central ideas, childMask everything below
// them. Without a target or a document the tree stays empty.
void RefSelectionDialogImpl::fillTree(QTreeWidget *tree, int topMask, int childMask, bool bibliographiesOnTop)
{
    IdeaNode *target = m_targetIdea.data();
    Document::Node *documentNode = target ? target->documentNode() : nullptr;
    if (!documentNode)
        return;
    const int layer = m_layer;
    const Util::HeadingIdStyle numbering = target->headingIdStyle();
    const Document::HeadingIdBatch sharedNumbers;
    const bool referenceColumns = tree->columnCount() >= 4;
    // Each idea gets one row even where the links make it reachable twice.
    QSet<const IdeaNode *> listed;
    // Rows whose children are still to come, each with the reader of its tree; an explicit stack, as a
    // tree may be as deep as it has ideas. One reader per tree reads each idea's neighbours once.
    struct Pending
    {
        IdeaTreeWidgetItem *item;
        const IdeaNode *idea;
        std::shared_ptr<Document::IdeaTreeReader> reader;
    };
    QVector<Pending> pending;
    QHash<const IdeaNode *, std::shared_ptr<Document::IdeaTreeReader>> readers;
    const QVector<Document::Node *> children = documentNode->childNodes();
    QList<QTreeWidgetItem *> topItems;
    for (Document::Node *child : children) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (!idea || idea->state() == Document::Node::Deleted || listed.contains(idea))
            continue;
        // For the text tree only central ideas of a kind in topMask qualify. For the bibliography
        // tree, a bibliography idea inside a larger map also becomes a top row, although it is not
        // central.
        const bool central = idea->isCentralIdea(layer);
        const bool onTop = (central && (idea->subtype() & topMask))
            || (bibliographiesOnTop && idea->subtype() == IdeaNode::BibliographyIdea);
        if (!onTop)
            continue;
        listed.insert(idea);
        auto *item = new IdeaTreeWidgetItem(idea, layer);
        item->setText(0, idea->title());
        topItems.append(item);
        // Readers are keyed by the root of the tree, so two bibliographies in one map share a
        // reader. An idea without a central idea serves as its own root.
        const IdeaNode *root = central ? idea : idea->centralIdea(layer);
        // A reference into the hash: operator[] inserts a null pointer for a new root, and the
        // assignment below fills that same entry.
        std::shared_ptr<Document::IdeaTreeReader> &reader = readers[root ? root : idea];
        if (!reader)
            reader = std::make_shared<Document::IdeaTreeReader>(root ? root : idea, layer);
        pending.append({ item, idea, reader });
    }
    tree->addTopLevelItems(topItems);

    while (!pending.isEmpty()) {
        // Taken by value, since the appends below may reallocate the vector. The last row is
        // opened first; this does not change the order of siblings, but an idea reachable from two
        // parents lands under the one opened first.
        const Pending open = pending.takeLast();
        const QVector<const IdeaNode *> below = open.reader->childIdeas(open.idea);
        QList<QTreeWidgetItem *> rows;
        for (const IdeaNode *constIdea : below) {
            // A child of another kind is skipped together with its whole branch, because it is
            // never pushed for opening.
            if (!(constIdea->subtype() & childMask) || listed.contains(constIdea))
                continue;
            listed.insert(constIdea);
            auto *idea = const_cast<IdeaNode *>(constIdea);
            auto *item = new IdeaTreeWidgetItem(idea, layer);
            QString text = idea->title();
            // Object kinds show their bare title. For others a number "2.1" and a title "Methods"
            // give "2.1 Methods"; an empty number adds no leading blank.
            if (!Document::NodeTypes::isObjectType(idea->subtype())) {
                const QString number = numbering.format(idea->headingId(layer), false, true);
                if (!number.isEmpty())
                    text = number + QLatin1Char(' ') + text;
            }
            item->setText(0, text);
            if (referenceColumns && idea->subtype() == IdeaNode::ReferenceIdea) {
                namespace BU = BibRefLib::BibUtils;
                item->setText(1, cutRefText(idea->refFieldValue(BU::FieldAuthor).toString()));
                item->setText(2, idea->refFieldValue(BU::FieldYear).toString());
                item->setText(3, cutRefText(idea->refFieldValue(BU::FieldTitle).toString()));
            }
            rows.append(item);
            pending.append({ item, idea, open.reader });
        }
        open.item->addChildren(rows);
    }
    // Expanded before the columns are measured, as resizeColumnToContents() does not count rows
    // inside collapsed branches.
    tree->expandAll();
    for (int column = 0; column < tree->columnCount(); ++column)
        tree->resizeColumnToContents(column);
}

// Collects from the target's siblings, not from the whole document. Without a target both lists
// stay empty.
void RefSelectionDialogImpl::fillLists()
{
    IdeaNode *target = m_targetIdea.data();
    if (!target)
        return;
    const int layer = m_layer;
    const Document::HeadingIdBatch sharedNumbers;
    QVector<QPair<Util::HeadingId, IdeaNode *>> images;
    QVector<QPair<Util::HeadingId, IdeaNode *>> tables;
    const QVector<Document::Node *> siblings = target->siblings();
    for (Document::Node *sibling : siblings) {
        IdeaNode *idea = IdeaNode::toIdeaNode(sibling);
        if (!idea)
            continue;
        if (idea->subtype() == IdeaNode::ImageIdea)
            images.append({ idea->headingId(layer), idea });
        else if (idea->subtype() == IdeaNode::TableIdea)
            tables.append({ idea->headingId(layer), idea });
    }
    // Each number is computed once; ideas of equal number keep their order.
    const auto byNumber = [](const QPair<Util::HeadingId, IdeaNode *> &a,
                              const QPair<Util::HeadingId, IdeaNode *> &b) { return a.first < b.first; };
    // Images and tables are sorted apart, each by heading number, so their rows follow the
    // numbering rather than the sibling order.
    std::stable_sort(images.begin(), images.end(), byNumber);
    std::stable_sort(tables.begin(), tables.end(), byNumber);
    for (const auto &entry : qAsConst(images))
        m_ui->imageRefsLW->addItem(new IdeaListWidgetItem(entry.second));
    for (const auto &entry : qAsConst(tables))
        m_ui->tableRefsLW->addItem(new IdeaListWidgetItem(entry.second));
}

// Stores the id in the member the caller passes, before accept() ends the modal run. For an idea
// deleted meanwhile the id is null and the dialog still closes as accepted.
void RefSelectionDialogImpl::choose(QUuid &chosen, const QVariant &data)
{
    chosen = QUuid(data.toString());
    accept();
}

// A single click only selects the row; choosing waits for the double-click.
void RefSelectionDialogImpl::handleIdeaClicked(QListWidgetItem *)
{ }

void RefSelectionDialogImpl::handleIdeaClicked(QTreeWidgetItem *, int)
{ }

void RefSelectionDialogImpl::handleIdeaDoubleClicked(QListWidgetItem *item)
{
    if (item)
        choose(m_textIdea, item->data(Qt::UserRole));
}

void RefSelectionDialogImpl::handleIdeaDoubleClicked(QTreeWidgetItem *item, int)
{
    if (item)
        choose(m_textIdea, item->data(0, Qt::UserRole));
}

void RefSelectionDialogImpl::handleBibRefClicked(QListWidgetItem *)
{ }

void RefSelectionDialogImpl::handleBibRefClicked(QTreeWidgetItem *, int)
{ }

void RefSelectionDialogImpl::handleBibRefDoubleClicked(QListWidgetItem *item)
{
    if (item)
        choose(m_bibReference, item->data(Qt::UserRole));
}

void RefSelectionDialogImpl::handleBibRefDoubleClicked(QTreeWidgetItem *item, int)
{
    if (item)
        choose(m_bibReference, item->data(0, Qt::UserRole));
}

void RefSelectionDialogImpl::handleImageClicked(QListWidgetItem *)
{ }

void RefSelectionDialogImpl::handleImageDoubleClicked(QListWidgetItem *item)
{
    if (item)
        choose(m_image, item->data(Qt::UserRole));
}

void RefSelectionDialogImpl::handleTableClicked(QListWidgetItem *)
{ }

void RefSelectionDialogImpl::handleTableDoubleClicked(QListWidgetItem *item)
{
    if (item)
        choose(m_table, item->data(Qt::UserRole));
}

// Sets only the flag and leaves the id members null, which is how selection() comes to return a
// kind without an id.
void RefSelectionDialogImpl::handleNewBibRefClicked()
{
    m_newBibReference = true;
    accept();
}

void RefSelectionDialogImpl::handleNewImageClicked()
{
    m_newImage = true;
    accept();
}

void RefSelectionDialogImpl::handleNewTableClicked()
{
    m_newTable = true;
    accept();
}

RefSelection RefSelectionDialogImpl::selection() const
{
    RefSelection chosen;
    // Checked first, so that a cancelled dialog returns the default-constructed selection.
    if (result() != QDialog::Accepted)
        return chosen;
    // The kind tells the "New..." buttons apart, not the page used: double-clicking an image gives
    // TextIdea with that image's id, while the new image button gives ImageIdea with a null id.
    if (m_newTable)
        chosen.kind = IdeaNode::TableIdea;
    else if (m_newImage)
        chosen.kind = IdeaNode::ImageIdea;
    else if (m_newBibReference)
        chosen.kind = IdeaNode::ReferenceIdea;
    else
        chosen.kind = IdeaNode::TextIdea;
    // Takes the first id that is set; after a "New..." button none is, and the id stays null.
    for (const QUuid &id : { m_table, m_image, m_bibReference, m_textIdea }) {
        if (!id.isNull()) {
            chosen.id = id;
            break;
        }
    }
    return chosen;
}

RefSelection RefSelectionDialogImpl::run(
    QWidget *parent, IdeaNode *target, bool canNewBibReference, bool canNewImage, bool canNewTable)
{
    // Always uses layer 0. The dialog lives on the stack, so the selection is copied out before it
    // is destroyed.
    RefSelectionDialogImpl dialog(parent, target, 0, canNewBibReference, canNewImage, canNewTable);
    UIUtil::execDialog(&dialog);
    return dialog.selection();
}

// run() must keep the signature setSelectionRunner() expects, as it is passed by address.
void installReferenceSelection()
{
    RefView::setSelectionRunner(&RefSelectionDialogImpl::run);
}

} // namespace Velto::RefMan
