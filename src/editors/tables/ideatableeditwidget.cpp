/*
 * Edits a table idea's cells and turns richer pasted data into ideas of the map. pasteAt is the
 * hub: it tries copied ideas, bibliographic records, the program's own text, a web address and the
 * pasted look in that order, then falls back on the base editor. Rules that make or find an idea
 * leave the map work to the IdeaPaste functions and write a bracketed title at the table cursor.
 * Word counting runs apart from this: table signals request a recount, which is queued and
 * reported only when the number changes. The idea and document pointers become null when their
 * objects go.
 */
#include "editors/tables/ideatableeditwidget.h"

#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/undo/operationhandle.h"
#include "editors/text/ideapaste.h"
#include "foundation/features/featuremanager.h"
#include "io/native/nodeclipboard.h"
#include "references/model/bibrefstruct.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "textedit/texteditrc.h"
#include "widgets/messageboxes.h"

#include <QImage>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QUrl>

using Velto::Document::IdeaNode;
using Velto::FeatureMan::FeatureManager;

namespace Velto::DocUI {

namespace {

constexpr int tableAddImagesFeature = 115;
constexpr int tableAddBibliographyFeature = 152;
constexpr int tablePastedLookFeature = 146;

// No is the default button, and any result other than Yes counts as a refusal.
bool tableAskYes(QWidget *parent, const QString &title, const QString &text)
{
    return UIUtil::questionMessage(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

// The document stands in for the spell checker object when none is given. Without an idea, no
// table is set here and no style signals are connected.
IdeaTableEditWidget::IdeaTableEditWidget(Document::DocumentObj *document, IdeaNode *idea,
    QObject *spellChecker, QWidget *parent, UIUtil::ResourceContainer *resources, bool embedded)
    : TableEditRCSpell(spellChecker ? spellChecker : document, parent, resources, !embedded)
    , m_document(document)
    , m_idea(idea)
    , m_embedded(embedded)
{
    if (idea)
        setTable(idea->table());
    Document::DocumentSettings *settings = idea ? idea->documentSettings() : nullptr;
    if (Document::TextViewStyle *style = settings ? settings->textViewStyle() : nullptr) {
        // The braced list works because the three signals share one signature; a signal with other
        // parameters could not join it.
        for (auto signal : { &Document::TextViewStyle::textViewBackgroundColorChanged,
                 &Document::TextViewStyle::textViewSelectionBackgroundColorChanged,
                 &Document::TextViewStyle::textViewSelectionTextColorChanged })
            connect(
                style, signal, this, &IdeaTableEditWidget::handleTextViewColorChanged, Qt::UniqueConnection);
    }
    // An embedded editor treats its size hint as a minimum and shows neither a frame nor a
    // vertical scroll bar.
    if (embedded) {
        setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameStyle(QFrame::NoFrame);
    }
}

IdeaTableEditWidget::~IdeaTableEditWidget() = default;

IdeaNode *IdeaTableEditWidget::idea() const
{
    return m_idea;
}

// Connects to the table that is set at this moment, so the table has to be in place before
// counting is turned on. Turning it off leaves the connections and the last count alone;
// updateWordCount and countWords then return early. The unique connections keep a later switch-on
// from doubling the signals.
void IdeaTableEditWidget::setWordCountEnabled(bool on)
{
    if (on == m_wordCountEnabled)
        return;
    m_wordCountEnabled = on;
    if (!on)
        return;
    // Undo and redo change the table without going through the editor.
    if (TableLib::Table *current = table()) {
        connect(current, &TableLib::Table::contentsChanged, this, &IdeaTableEditWidget::updateWordCount,
            Qt::UniqueConnection);
        connect(current, &TableLib::Table::modelReset, this, &IdeaTableEditWidget::updateWordCount,
            Qt::UniqueConnection);
    }
    countWords();
}

void IdeaTableEditWidget::updateWordCount()
{
    if (!m_wordCountEnabled || m_wordCountPending)
        return;
    // The flag lets one queued call stand for a whole burst: if a paste changes 12 cells, the
    // first change queues countWords and the other 11 return above. The count runs once control is
    // back in the event loop.
    m_wordCountPending = true;
    QMetaObject::invokeMethod(this, &IdeaTableEditWidget::countWords, Qt::QueuedConnection);
}

void IdeaTableEditWidget::countWords()
{
    // Cleared before anything else, so that a change arriving from here on can queue a new count.
    // The enabled test is repeated because counting may have been switched off while the call was
    // waiting.
    m_wordCountPending = false;
    if (!m_wordCountEnabled)
        return;
    // Cell by cell: words never run on from one cell into the next.
    int count = 0;
    if (TableLib::Table *current = table())
        for (const TableLib::TableCell *cell : current->cells())
            count += TextEditUI::TextEditRC::countWords(cell->displayText());
    // The stored count starts at 0, so a table without words emits nothing when counting is first
    // turned on.
    if (count == m_wordCount)
        return;
    m_wordCount = count;
    emit wordCountChanged(count);
}

void IdeaTableEditWidget::handleTextViewColorChanged(const QColor &)
{
    // The window applies the style once; the cells keep their own colours.
}

QString IdeaTableEditWidget::linkToolTip(const QString &target)
{
    return IdeaPaste::anchorToolTip(m_document, target);
}

// Copied ideas and records are accepted before the base editor is asked, because pasteAt handles
// them itself and the base answer covers only what it can put into cells.
bool IdeaTableEditWidget::canPasteAt(const QMimeData *data, const TableLib::CellCoords &coords)
{
    if (isReadOnly() || !data)
        return false;
    if (Document::NodeClipboard::hasNodes(data) || IdeaPaste::hasRecords(data))
        return true;
    return TableEditRCSpell::canPasteAt(data, coords);
}

void IdeaTableEditWidget::insertIdeaReference(IdeaNode *idea)
{
    if (idea)
        insertIdeaReference(idea->id(), idea->title());
}

// Appends to the text of the top left cell of the selection instead of replacing it, with one
// space between: "see" and the title "Map" give "see [Map]", an empty cell gives "[Map]". The cell
// is read afresh on each call, so several references in a row line up as "[A] [B]". The id is not
// stored, since the plain text carries only the title.
void IdeaTableEditWidget::insertIdeaReference(const QUuid &, const QString &title)
{
    TableLib::Table *table = this->table();
    if (!table)
        return;
    const TableLib::CellCoords at = tableCursor().topLeft();
    const TableLib::TableCell *cell = table->cellAt(at);
    QString text = cell ? cell->value().toString() : QString();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(' ')))
        text += QLatin1Char(' ');
    text += QStringLiteral("[%1]").arg(title);
    table->setData(table->indexAt(at), text, Qt::EditRole);
}

// The idea is made first because its title, taken from the record, is what goes into the cell. If
// it cannot be made, both the cell and the bibliography stay as they are.
void IdeaTableEditWidget::insertBibRefIdea(const BibRefLib::BibRefStruct &record)
{
    if (!m_idea || !m_document)
        return;
    IdeaNode *reference = IdeaPaste::addReferenceIdea(m_idea, record);
    if (!reference)
        return;
    insertIdeaReference(reference);
    IdeaPaste::attachToBibliography(m_idea, reference, false);
}

void IdeaTableEditWidget::insertImage(
    const QImage &image, const TableLib::TableCursor &cell, const QString &name)
{
    // With the feature on and an idea to attach to, the picture goes into the map and not into the
    // cell, and the base editor is not called even when no idea could be made. The new idea is
    // linked from the edited one and placed beside it.
    if (FeatureManager::isFeatureEnabled(tableAddImagesFeature) && m_idea && m_document) {
        IdeaNode *made = IdeaPaste::addImageIdea(m_idea, image, name.isEmpty() ? tr("image") : name);
        if (made) {
            insertIdeaReference(made);
            IdeaPaste::linkAndPlace(m_idea, made, made, m_idea);
        }
        return;
    }
    TableEditRCSpell::insertImage(image, cell, name);
}

void IdeaTableEditWidget::pasteAt(const QMimeData *data, const TableLib::CellCoords &coords)
{
    if (isReadOnly() || !data)
        return;
    // Held in a local so that the operation spans every change made below, up to whichever return
    // ends the paste. Without a parent node an empty handle is used.
    const VeltoUtil::OperationHandle step = m_idea && m_idea->parentNode()
        ? m_idea->parentNode()->operationHandle(tr("paste into table idea"))
        : VeltoUtil::OperationHandle();
    QList<IdeaPaste::IdeaRef> references;
    QList<IdeaNode *> copied;
    if (IdeaPaste::takeNodeData(data, m_idea, &references, &copied)) {
        // Unlike in a text idea, the copied ideas are neither linked nor moved.
        for (const IdeaPaste::IdeaRef &reference : qAsConst(references))
            insertIdeaReference(reference.first, reference.second);
        return;
    }
    if (IdeaPaste::hasRecords(data)) {
        const QList<BibRefLib::BibRefStruct> records = IdeaPaste::records(data);
        // Text can look like records and still yield none; it then goes on to the text rules
        // below.
        if (!records.isEmpty()) {
            for (const BibRefLib::BibRefStruct &record : records)
                insertBibRefIdea(record);
            return;
        }
    }
    // Text this program copied skips the web address and pasted look rules, so it neither starts a
    // download nor takes on the pasted colour and font.
    if (IdeaPaste::isOwnText(data)) {
        TableEditRCSpell::pasteAt(data, coords);
        return;
    }
    if (pasteWebAddress(data, coords) || pasteInPastedLook(data, coords))
        return;
    TableEditRCSpell::pasteAt(data, coords);
}

// Returns true when the paste is finished and false when the caller should go on, in which case
// the address ends up as ordinary text. Refusing a bibliography question gives false; refusing the
// image question still gives true, because the picture is then put in by the base editor.
bool IdeaTableEditWidget::pasteWebAddress(const QMimeData *data, const TableLib::CellCoords &)
{
    const QUrl url = IdeaPaste::webAddress(data, true);
    if (!url.isValid())
        return false;
    const QByteArray bytes = IdeaPaste::download(url, this);
    const bool bibliography = FeatureManager::isFeatureEnabled(tableAddBibliographyFeature);
    // No bytes can mean a failed download or an address that is not http or https, such as a file
    // URL; both lead to the offer to keep the address itself as a reference.
    if (bytes.isEmpty()) {
        if (!bibliography
            || !tableAskYes(this, tr("Paste Hyperlink as Bibliographic Reference?"),
                tr("Do you want to paste this hyperlink as bibliographic reference idea and insert a "
                   "reference "
                   "to it here?")))
            return false;
        insertBibRefIdea(IdeaPaste::addressRecord(url));
        return true;
    }
    const QImage image
        = FeatureManager::isFeatureEnabled(tableAddImagesFeature) ? IdeaPaste::decodeImage(bytes) : QImage();
    if (!image.isNull()) {
        const QString name = IdeaPaste::baseName(url);
        if (tableAskYes(this, tr("Paste as Image Idea?"),
                tr("Do you want to paste this image as a separate image idea and insert a reference to it "
                   "here?")))
            insertImage(image, tableCursor(), name);
        else
            TableEditRCSpell::insertImage(image, tableCursor(), name);
        return true;
    }
    // The downloaded text is wrapped as clipboard data so that the same record readers serve both
    // pasted and fetched text.
    QMimeData downloaded;
    downloaded.setText(QString::fromUtf8(bytes));
    if (bibliography && IdeaPaste::hasRecords(&downloaded)
        && tableAskYes(this, tr("Paste as Bibliographic Reference?"),
            tr("Do you want to paste this data as bibliographic reference idea and insert a reference to it "
               "here?"))) {
        for (const BibRefLib::BibRefStruct &record : IdeaPaste::records(&downloaded))
            insertBibRefIdea(record);
        return true;
    }
    return false;
}

// Expects non-null data, which pasteAt has already checked. Returns false before changing anything
// when the feature, the idea or its style is not there, so the caller can still do a normal paste.
bool IdeaTableEditWidget::pasteInPastedLook(const QMimeData *data, const TableLib::CellCoords &coords)
{
    if (!(data->hasText() || data->hasHtml()) || !FeatureManager::isFeatureEnabled(tablePastedLookFeature)
        || !m_idea)
        return false;
    Document::DocumentSettings *settings = m_idea->documentSettings();
    Document::TextViewStyle *style = settings ? settings->textViewStyle() : nullptr;
    if (!style)
        return false;
    // Cells hold plain text: the pasted look is the cells' font and colour, the text goes in as text.
    QMimeData plain;
    plain.setText(
        data->hasText() ? data->text() : QTextDocumentFragment::fromHtml(data->html()).toPlainText());
    TableEditRCSpell::pasteAt(&plain, coords);
    // Fetched after the paste, so colour and font go to the cells the cursor covers at that point.
    TableLib::TableCursor cursor = tableCursor();
    cursor.setColor(style->textViewPastedTextColor());
    cursor.setFont(style->textViewPastedTextFont());
    return true;
}

} // namespace Velto::DocUI
