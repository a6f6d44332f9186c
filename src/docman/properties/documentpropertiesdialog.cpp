/*
 * Shows a document's properties on tab pages and writes the editable ones back on OK or Apply. The
 * constructor fills each page from the document and takes out those with no file on disk or with
 * their feature switched off. Edits to the text fields and the autosave box stay in the widgets
 * until applyClicked() copies them to the document, and Cancel merely closes the dialog. The
 * embedded-file buttons work differently: they act at once on the current row, whose item says
 * what it can do, and then the buttons are set anew. The word count page is a tree of sections,
 * built below each central idea.
 */
#include "docman/properties/documentpropertiesdialog.h"

#include "app/env/appenv.h"
#include "docman/filemenu/filemenuhooks.h"
#include "docman/properties/editordelegate.h"
#include "docman/properties/embeddedcanvasbackgrounditem.h"
#include "docman/properties/embeddedhyperlinkitem.h"
#include "docman/properties/embeddedlistviewitem.h"
#include "docman/properties/embeddedshapeimageitem.h"
#include "docman/properties/embeddedtextimageitem.h"
#include "docman/properties/ideawordcounttreewidgetitem.h"
#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "richtext/htmlsearch.h"
#include "shapes/shapeimage.h"
#include "widgets/messageboxes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>

namespace Velto::DocLib {

namespace {

// Numbers the feature manager is asked about. The first two decide whether a whole page is shown,
// the third whether two columns of the word count page are.
constexpr int editEmbeddedFilesFeature = 33;
constexpr int showWordCountFeature = 94;
constexpr int requiredWordCountFeature = 95;

// The idea-map option that limits idea pictures; the map view declares it, read here by name with its
// default. A stored value outside the range is not a size anyone set.
constexpr int propertiesDefaultIconSize = 100;
constexpr int propertiesLargestIconSize = 10000;

// A value that is missing, unreadable or out of range gives the default instead of the nearest
// limit: 250 is used as it is, while 0 and 20000 both become 100.
int propertiesMaxIconSize()
{
    const QVariant stored
        = UIUtil::SettingsVariableContainerSingleton::instance()->value(QStringLiteral("maxideaiconsize"));
    // Starts as true because the default branch never sets it.
    bool ok = true;
    const int size = stored.isValid() ? stored.toInt(&ok) : propertiesDefaultIconSize;
    return ok && size >= 1 && size <= propertiesLargestIconSize ? size : propertiesDefaultIconSize;
}

// Null counts as not live, so the result of a cast that failed can be passed straight in.
bool propertiesLive(const Document::Node *node)
{
    return node && node->state() != Document::Node::Deleted;
}

// Looks at direct children only and keeps their order. A subtype of 0 takes ideas of every kind,
// and a null parent gives an empty list, so callers need not test for a document node first.
QList<Document::IdeaNode *> propertiesIdeas(const Document::Node *parent, int subtype)
{
    QList<Document::IdeaNode *> ideas;
    if (!parent)
        return ideas;
    const QVector<Document::Node *> children = parent->childNodes();
    for (Document::Node *child : children) {
        Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child);
        if (propertiesLive(idea) && (subtype == 0 || idea->subtype() == subtype))
            ideas.append(idea);
    }
    return ideas;
}

} // namespace

DocumentPropertiesDialog::DocumentPropertiesDialog(
    Document::DocumentObj *document, QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_document(document)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("DocumentPropertiesDialogBase"));
    setModal(modal);
    setupUi(this);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &DocumentPropertiesDialog::handleButtonClicked);

    if (m_document) {
        fileNameLineEdit->setText(m_document->fileName());
        titleLineEdit->setText(m_document->title());
        // Noted now because the editor can hand back HTML for plain notes too; applyClicked()
        // could not tell from it how they were stored.
        m_notesWereRichText = Qt::mightBeRichText(m_document->notes());
        notesTextEdit->setText(m_document->notes());
        // From here on the flag stands for the user's own edits. applyClicked() leaves the stored
        // notes alone while it is false.
        notesTextEdit->document()->setModified(false);
        authorLineEdit->setText(m_document->author());
        if (Document::DocumentSettings *settings = m_document->documentSettings()) {
            styleTitleLE->setText(settings->title());
            styleDescriptionTE->setText(settings->description());
        }
    }
    fillFilePage();

    m_embeddedFilesPageShown = FeatureMan::FeatureManager::isFeatureEnabled(editEmbeddedFilesFeature);
    if (m_embeddedFilesPageShown)
        fillEmbeddedFilesPage();
    else
        removePage(EmbeddedFilesTab);

    m_wordCountPageShown = FeatureMan::FeatureManager::isFeatureEnabled(showWordCountFeature);
    if (m_wordCountPageShown)
        fillWordCountPage();
    else
        removePage(IdeaWordCountTab);

    fillAutosavePage();
    // Called by hand to match the buttons to the starting row: the signal is connected only after
    // the tree is filled, and not at all when the page is left out.
    currentEmbeddedItemChanged(embeddedFilesTW->currentItem(), nullptr);
    fillStatisticsPage();
    // Comes after the removals, so index 0 is the first page that is still there.
    tabWidget->setCurrentIndex(0);
}

DocumentPropertiesDialog::~DocumentPropertiesDialog() = default;

// Each call of the hook makes a new dialog. Its parent deletes it at the latest; without a parent
// that falls to the caller.
void DocumentPropertiesDialog::installFileMenuHook(DocMan::FileMenuHooks &hooks)
{
    hooks.createPropertiesDialog = [](Document::DocumentObj *document, QWidget *parent) -> QDialog * {
        return new DocumentPropertiesDialog(document, parent);
    };
}

// The tab goes but the page and its widgets live on, which is why the constructor can still ask
// embeddedFilesTW for its current item after removing that page. A page without a tab has index -1
// and is passed over.
void DocumentPropertiesDialog::removePage(QWidget *page)
{
    const int index = tabWidget->indexOf(page);
    if (index >= 0)
        tabWidget->removeTab(index);
}

void DocumentPropertiesDialog::fillFilePage()
{
    const QString fileName = m_document ? m_document->fileName() : QString();
    const QFileInfo info(fileName);
    // A name alone is not enough: the file may have been moved or deleted since, and then there is
    // nothing to describe.
    if (fileName.isEmpty() || !info.exists()) {
        removePage(FileTab);
        return;
    }
    // Ends at the first dot: for notes.v2.txt this shows "notes".
    baseNameLineEdit->setText(info.baseName());
    locationLineEdit->setText(info.path());
    ownerLineEdit->setText(info.owner());
    fileSizeLineEdit->setText(QStringLiteral("%1").arg(info.size()));
    readableCheckBox->setChecked(info.isReadable());
    writableCheckBox->setChecked(info.isWritable());
    hiddenCheckBox->setChecked(info.isHidden());
    // Not every file system records a creation time; the status change time stands in for it.
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    createdDateTimeEdit->setDateTime(created);
    lastAccessedDateTimeEdit->setDateTime(info.lastRead());
    lastModifiedDateTimeEdit->setDateTime(info.lastModified());
}

// Adds the rows in a fixed order: linked files, resource images, images inside text ideas, canvas
// backgrounds. Meant to run once, since the connections at the end would double on a second call
// and each click would then act twice.
void DocumentPropertiesDialog::fillEmbeddedFilesPage()
{
    embeddedFilesTW->clear();
    const int maxIconSize = propertiesMaxIconSize();
    Document::LayeredNode *documentNode = m_document ? m_document->documentNode() : nullptr;
    Document::Node *resources = m_document ? m_document->resourcesNode() : nullptr;

    for (Document::IdeaNode *idea : propertiesIdeas(documentNode, Document::IdeaNode::HyperlinkIdea)) {
        // A link with another scheme, such as https, gets no row.
        if (idea->url().scheme() == QLatin1String("file"))
            new EmbeddedHyperlinkItem(embeddedFilesTW, idea);
    }
    if (resources) {
        const QVector<Document::Node *> children = resources->childNodes();
        for (Document::Node *child : children) {
            Document::ShapeNode *shapeNode = Document::ShapeNode::toShapeNode(child);
            if (!propertiesLive(shapeNode))
                continue;
            if (auto *image = dynamic_cast<ShapeLib::ShapeImage *>(shapeNode->shape()))
                new EmbeddedShapeImageItem(embeddedFilesTW, image, maxIconSize);
        }
    }
    for (Document::IdeaNode *idea : propertiesIdeas(documentNode, Document::IdeaNode::TextIdea)) {
        // One row for each image tag, told apart by its position in the text: three tags give the
        // indexes 0, 1 and 2.
        const int tags = UIUtil::findImgTags(idea->text()).size();
        for (int index = 0; index < tags; ++index)
            new EmbeddedTextImageItem(embeddedFilesTW, idea, index, resources);
    }
    // The widths come from the rows added so far; the canvas rows below have no part in them.
    for (int column = 0; column < embeddedFilesTW->columnCount(); ++column)
        embeddedFilesTW->resizeColumnToContents(column);
    if (Document::CanvasNode *canvas = m_document ? m_document->canvasNode() : nullptr) {
        // The number of layers comes from the document node and the images from the canvas, so
        // without a document node no layer is looked at.
        const int layers = documentNode ? documentNode->noOfLayers() : 0;
        for (int layer = 0; layer < layers; ++layer) {
            if (!canvas->image(layer).isNull())
                new EmbeddedCanvasBackgroundItem(embeddedFilesTW, canvas, layer);
        }
    }

    // For the load-all button, this test and the next one are the only places that switch it off.
    // updateEmbeddedButtons() sets the other five again and leaves that one alone.
    if (embeddedFilesTW->topLevelItemCount() == 0) {
        for (QPushButton *button : { saveEmbeddedFilePB, loadEmbeddedFilePB, replaceEmbeddedFilePB,
                 loadAllEmbeddedFilesPB, clipEmbeddedImagePB, adjustEmbeddedImagePB })
            button->setEnabled(false);
    }
    if (!VeltoBase::AppEnv::instance()->enableEmbedDocuments()) {
        loadEmbeddedFilePB->setEnabled(false);
        replaceEmbeddedFilePB->setEnabled(false);
        loadAllEmbeddedFilesPB->setEnabled(false);
    }

    connect(
        saveEmbeddedFilePB, &QPushButton::clicked, this, &DocumentPropertiesDialog::saveEmbeddedItemClicked);
    connect(
        loadEmbeddedFilePB, &QPushButton::clicked, this, &DocumentPropertiesDialog::loadEmbeddedItemClicked);
    connect(replaceEmbeddedFilePB, &QPushButton::clicked, this,
        &DocumentPropertiesDialog::replaceEmbeddedItemClicked);
    connect(loadAllEmbeddedFilesPB, &QPushButton::clicked, this,
        &DocumentPropertiesDialog::loadAllEmbeddedItemsClicked);
    connect(clipEmbeddedImagePB, &QPushButton::clicked, this,
        &DocumentPropertiesDialog::clipEmbeddedImageClicked);
    connect(adjustEmbeddedImagePB, &QPushButton::clicked, this,
        &DocumentPropertiesDialog::adjustEmbeddedImageClicked);
    connect(embeddedFilesTW, &QTreeWidget::currentItemChanged, this,
        &DocumentPropertiesDialog::currentEmbeddedItemChanged);
}

void DocumentPropertiesDialog::fillWordCountPage()
{
    if (!FeatureMan::FeatureManager::isFeatureEnabled(requiredWordCountFeature)) {
        // Hidden, not removed, so the column numbers stay the same for the items and the delegate.
        ideaWordCountTW->hideColumn(IdeaWordCountTreeWidgetItem::RequiredWordCountColumn);
        ideaWordCountTW->hideColumn(IdeaWordCountTreeWidgetItem::RequiredShareColumn);
    }
    // The rows stand in the order of the outline; a sorting tree would move them as they arrive.
    ideaWordCountTW->setSortingEnabled(false);
    // A view does not own its delegate, so the tree is made its parent to have it deleted.
    ideaWordCountTW->setItemDelegate(new EditorDelegate(ideaWordCountTW));

    Document::LayeredNode *documentNode = m_document ? m_document->documentNode() : nullptr;
    for (Document::IdeaNode *idea : propertiesIdeas(documentNode, 0)) {
        // Only central ideas become top rows; addWordCountChildren() hangs their sections below
        // them.
        if (!idea->isCentralIdea(0))
            continue;
        auto *item = new IdeaWordCountTreeWidgetItem(ideaWordCountTW, idea);
        ideaWordCountTW->addTopLevelItem(item);
        addWordCountChildren(item, idea);
    }
    // Once for the whole outline: expanding it after every section would grow with its square.
    ideaWordCountTW->expandAll();

    // Connected once the rows are expanded, so that building the tree does not resize the column
    // for row after row. The loop below sizes every column once.
    connect(ideaWordCountTW, &QTreeWidget::itemExpanded, this,
        &DocumentPropertiesDialog::ideaWordCountTreeWidgetItemExpanded);
    connect(ideaWordCountTW, &QTreeWidget::itemCollapsed, this,
        &DocumentPropertiesDialog::ideaWordCountTreeWidgetItemCollapsed);
    ideaWordCountTW->setSortingEnabled(false);
    for (int column = 0; column < ideaWordCountTW->columnCount(); ++column)
        ideaWordCountTW->resizeColumnToContents(column);
}

void DocumentPropertiesDialog::addWordCountChildren(QTreeWidgetItem *item, Document::IdeaNode *idea)
{
    Document::LayeredNode *documentNode = m_document ? m_document->documentNode() : nullptr;
    if (!documentNode)
        return;
    // Sections as deep as a reader can follow: deeper ones count in the totals of the sections above
    // them. The pending sections wait on a list of their own, not on the call stack.
    constexpr int maxShownDepth = 64;
    struct Section
    {
        QTreeWidgetItem *item;
        Document::IdeaNode *idea;
        int depth;
    };
    QVector<Section> pending { { item, idea, 0 } };
    while (!pending.isEmpty()) {
        // Taken from the end, so the walk goes deep first. The order of siblings does not suffer,
        // because all rows of one parent are added before any of them is visited.
        const Section section = pending.takeLast();
        // The central idea has depth 0. A section at depth 64 still gets its row, but none below
        // it.
        if (section.depth >= maxShownDepth)
            continue;
        // The neighbours of an idea include more than its children. Asking for exactly one level
        // further sorts them: for a section at level 2, a neighbour at level 3 is a child and one
        // at level 1 is not. It also keeps the walk from turning back.
        const int childLevel = section.idea->level(0) + 1;
        for (Document::IdeaNodeNeighbourIterator it = section.idea->neighbourIterator(0); !it.atEnd();
             it.next()) {
            Document::IdeaNode *child = it.current();
            // Only text ideas are sections; what lies below another kind is left out with it.
            if (!child || child == section.idea || child->level(0) != childLevel
                || child->subtype() != Document::IdeaNode::TextIdea)
                continue;
            // Looked up again by id below the document node; a child that is not found there gets
            // neither a row nor a visit.
            Document::IdeaNode *found = Document::IdeaNode::toIdeaNode(documentNode->findNode(child->id()));
            if (!found)
                continue;
            auto *childItem = new IdeaWordCountTreeWidgetItem(ideaWordCountTW, found);
            section.item->addChild(childItem);
            childItem->setExpanded(true);
            pending.append({ childItem, found, section.depth + 1 });
        }
    }
}

void DocumentPropertiesDialog::fillAutosavePage()
{
    if (!m_document)
        return;
    autoSaveFileNameLineEdit->setText(m_document->autoSaveFileName());
    const QDateTime last = m_document->lastAutoSaveTime();
    // All three values go in with one arg() call, so a percent sign inside one of them is not
    // taken for a place marker. Before the first autosave the time is left empty.
    autoSaveInfoLabel->setText(
        tr("Last Autosave %1 Autosave version %2 File version %3")
            .arg(last.isValid() ? last.toString(Qt::TextDate) : QString(),
                m_document->autoSavedVersion().toString(), m_document->contentVersion().toString()));
    autoSaveEnabledCheckBox->setChecked(m_document->autoSaveAllowed());
}

void DocumentPropertiesDialog::fillStatisticsPage()
{
    if (!m_document)
        return;
    // The figures are those at the time the dialog was built; neither Apply nor the embedded-file
    // buttons refresh them.
    versionTextLabel->setText(m_document->contentVersion().toString());
    noIdeasTextLabel->setText(QString::number(m_document->ideaCount()));
    noShapesTextLabel->setText(QString::number(m_document->shapeCount()));
    noImagesTextLabel->setText(
        tr("%1 (%2 bytes)").arg(m_document->embeddedImageCount()).arg(m_document->embeddedImageBytes()));
    noWordsTextLabel->setText(QString::number(m_document->totalWordCount()));
}

void DocumentPropertiesDialog::cancelClicked()
{
    reject();
}

void DocumentPropertiesDialog::okClicked()
{
    // Applying reports no failure, so OK closes the dialog whatever happened in it.
    applyClicked();
    accept();
}

void DocumentPropertiesDialog::applyClicked()
{
    if (!m_document)
        return;
    const bool autoSave = autoSaveEnabledCheckBox->isChecked();
    m_document->setAutoSaveAllowed(autoSave);
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    // The document's permission is set already; this is about the switch for the whole program.
    // The question comes up only when the document wants autosave and that switch is off, and No
    // is the default button.
    if (autoSave && !env->autoSaveFiles()
        && UIUtil::questionMessage(this, tr("Enable Autosave?"),
               tr("Autosave is currently disabled in Tools->Options->General Options->Autosave, Enable?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes)
        env->setAutoSaveFiles(true);
    // The question box runs an event loop of its own, in which the document may go, so it is
    // tested a second time.
    if (!m_document)
        return;
    // Both switches have their final values by now, so the timer is checked against what the user
    // chose.
    m_document->checkAutoSaveTimer();

    m_document->setAuthor(authorLineEdit->text());
    m_document->setTitle(titleLineEdit->text());
    // Untouched notes stay as stored; edited rich notes keep their formatting.
    if (notesTextEdit->document()->isModified()) {
        // Notes that were plain are written back as plain text, and formatting added in the editor
        // is dropped.
        m_document->setNotes(m_notesWereRichText ? notesTextEdit->toHtml() : notesTextEdit->toPlainText());
        // A second Apply without further typing then leaves the notes alone.
        notesTextEdit->document()->setModified(false);
    }
    if (Document::DocumentSettings *settings = m_document->documentSettings()) {
        settings->setTitle(styleTitleLE->text());
        settings->setDescription(styleDescriptionTE->toPlainText());
    }
    normalizeRequiredShares();
}

// Adds up the required shares at level 2 below each central idea and has them rescaled when they
// miss 100. Shares of 30, 30 and 20 make 80 and are normalised; 50 and 50 are left as they are.
void DocumentPropertiesDialog::normalizeRequiredShares()
{
    for (Document::IdeaNode *idea : propertiesIdeas(m_document ? m_document->documentNode() : nullptr, 0)) {
        if (!idea->isCentralIdea(0))
            continue;
        int sum = 0;
        for (Document::IdeaNode *child : idea->subtreeIdeas(0, true)) {
            if (child && !child->isCentralIdea(0) && child->level(0) == 2)
                sum += child->requiredWordCount(0);
        }
        // Shares nobody set stay unset: equal shares would be a change the user did not ask for.
        if (sum > 0 && sum != 100)
            idea->normalizeRequiredWordCounts(0);
    }
}

void DocumentPropertiesDialog::handleButtonClicked(QAbstractButton *button)
{
    // The button is told by its standard role and not by its text, which may be translated. Any
    // other button does nothing.
    switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::Ok:
        okClicked();
        break;
    case QDialogButtonBox::Cancel:
        cancelClicked();
        break;
    case QDialogButtonBox::Apply:
        applyClicked();
        break;
    default:
        break;
    }
}

// Null both when no row is current and when the row is of another type, so callers treat the two
// alike.
EmbeddedListViewItem *DocumentPropertiesDialog::currentEmbeddedItem() const
{
    return dynamic_cast<EmbeddedListViewItem *>(embeddedFilesTW->currentItem());
}

// Without an item all five buttons are off. Loading and replacing also need embedding to be
// enabled for the program; saving, clipping and adjusting depend on the item alone.
void DocumentPropertiesDialog::updateEmbeddedButtons()
{
    EmbeddedListViewItem *item = currentEmbeddedItem();
    const bool embedding = VeltoBase::AppEnv::instance()->enableEmbedDocuments();
    saveEmbeddedFilePB->setEnabled(item && item->canSave());
    loadEmbeddedFilePB->setEnabled(embedding && item && item->canLoad());
    replaceEmbeddedFilePB->setEnabled(embedding && item && item->canReplace());
    clipEmbeddedImagePB->setEnabled(item && item->canClip());
    adjustEmbeddedImagePB->setEnabled(item && item->canAdjust());
}

void DocumentPropertiesDialog::currentEmbeddedItemChanged(QTreeWidgetItem *, QTreeWidgetItem *)
{
    updateEmbeddedButtons();
}

// Like the other slots for the current row, this asks the item again instead of relying on the
// button's state, and sets the buttons afterwards because the action may have changed what the
// item can do.
void DocumentPropertiesDialog::saveEmbeddedItemClicked()
{
    if (EmbeddedListViewItem *item = currentEmbeddedItem(); item && item->canSave())
        item->save(this);
    updateEmbeddedButtons();
}

void DocumentPropertiesDialog::loadEmbeddedItemClicked()
{
    if (EmbeddedListViewItem *item = currentEmbeddedItem(); item && item->canLoad())
        item->load(this, false);
    updateEmbeddedButtons();
}

void DocumentPropertiesDialog::replaceEmbeddedItemClicked()
{
    if (EmbeddedListViewItem *item = currentEmbeddedItem(); item && item->canReplace())
        item->replace(this);
    updateEmbeddedButtons();
}

void DocumentPropertiesDialog::loadAllEmbeddedItemsClicked()
{
    // The count is read in each round, so the loop stays within the tree if a load changes the
    // number of rows.
    for (int index = 0; index < embeddedFilesTW->topLevelItemCount(); ++index) {
        auto *item = dynamic_cast<EmbeddedListViewItem *>(embeddedFilesTW->topLevelItem(index));
        if (!item)
            continue;
        // Also runs updateEmbeddedButtons() through currentItemChanged, so the buttons follow the
        // row being loaded.
        embeddedFilesTW->setCurrentItem(item);
        // An item that cannot load is skipped, but a load that returns false ends the run and
        // leaves the remaining rows untouched. The second argument is true here and false for a
        // single load.
        if (item->canLoad() && !item->load(this, true))
            break;
    }
    updateEmbeddedButtons();
}

void DocumentPropertiesDialog::clipEmbeddedImageClicked()
{
    if (EmbeddedListViewItem *item = currentEmbeddedItem(); item && item->canClip())
        item->clipImage();
    updateEmbeddedButtons();
}

void DocumentPropertiesDialog::adjustEmbeddedImageClicked()
{
    if (EmbeddedListViewItem *item = currentEmbeddedItem(); item && item->canAdjust())
        item->adjustImage();
    updateEmbeddedButtons();
}

void DocumentPropertiesDialog::ideaWordCountTreeWidgetItemExpanded(QTreeWidgetItem *)
{
    // Rows further down are indented more, so expanding can need a wider section column; the
    // indentation does not touch the others.
    ideaWordCountTW->resizeColumnToContents(IdeaWordCountTreeWidgetItem::SectionColumn);
}

// The section column keeps its width when rows are folded away.
void DocumentPropertiesDialog::ideaWordCountTreeWidgetItemCollapsed(QTreeWidgetItem *)
{ }

} // namespace Velto::DocLib
