/*
 * Edits the text of one idea through a document linked to it, and turns pasted or dropped material
 * into ideas with references in the text. insertFromMimeData opens one undoable step and passes
 * the data to applyPasteRules, which tries one kind of content after another and leaves the rest
 * to the base editor. The paste helpers report whether they handled the data, so false means that
 * the next rule gets its turn. New ideas are made by IdeaPaste, and their references are written
 * at the current cursor. Colours and paragraph highlighting follow the document's text view style.
 */
#include "editors/text/ideatexteditwidget.h"

#include "app/env/appenv.h"
#include "app/widgetset/texteditcolors.h"
#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/undo/operationhandle.h"
#include "editors/links/ideatextlinkdialog.h"
#include "editors/text/ideapaste.h"
#include "foundation/features/featuremanager.h"
#include "foundation/gui/imageinfo.h"
#include "io/native/nodeclipboard.h"
#include "references/model/bibrefstruct.h"
#include "richtext/anchortag.h"
#include "richtext/imgtag.h"
#include "textedit/texteditsettingscontainer.h"
#include "textedit/textimagedialog.h"
#include "widgets/messageboxes.h"

#include <QImage>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>

using Velto::Document::IdeaNode;
using Velto::FeatureMan::FeatureManager;

namespace Velto::DocUI {

namespace {

constexpr int textAddImagesFeature = 115;
// The main widget's file holds the same number as twAddBibliographyFeature; the two constants must
// be changed together.
constexpr int textAddBibliographyFeature = 152;
constexpr int offerQuotationFeature = 153;
constexpr int paragraphStructureFeature = 156;

// Null when the idea is null or has no document settings, so callers have to test the result.
Document::TextViewStyle *textViewStyleOf(const IdeaNode *idea)
{
    Document::DocumentSettings *settings = idea ? idea->documentSettings() : nullptr;
    return settings ? settings->textViewStyle() : nullptr;
}

// Every answer other than Yes counts as a refusal, so a dismissed question creates no idea.
bool askYes(QWidget *parent, const QString &title, const QString &text)
{
    return UIUtil::questionMessage(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

// Shared with the main widget. It looks the container up on each call and returns null without an
// application environment, so callers need a fallback of their own.
TextEditOptionsUI::TextEditSettingsContainer *ideaTextEditOptions()
{
    using TextEditOptionsUI::TextEditSettingsContainer;
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->settingsContainer<TextEditSettingsContainer>(TextEditSettingsContainer::containerId)
               : nullptr;
}

// A missing container and a stored width of zero or less both give 600; a stored 800 is used as it
// is.
int initialEditorWidth()
{
    TextEditOptionsUI::TextEditSettingsContainer *options = ideaTextEditOptions();
    const int width = options ? options->initialSize().width() : 0;
    return width > 0 ? width : 600;
}

// The unnamed QObject parameter is not used. Without an idea no linked document is created, and
// the style connections are skipped.
IdeaTextEditWidget::IdeaTextEditWidget(Document::DocumentObj *document, IdeaNode *idea, QObject *,
    QWidget *parent, UIUtil::ResourceContainer *resources, bool embedded)
    : TextEditRC(parent, resources)
    , m_document(document)
    , m_idea(idea)
    , m_embedded(embedded)
{
    if (idea)
        m_textDocument = idea->createLinkedTextDocument(this);
    if (TextEditOptionsUI::TextEditSettingsContainer *options = ideaTextEditOptions())
        if (options->autoBulletList())
            setAutoFormatting(QTextEdit::AutoBulletList);
    setAcceptRichText(true);
    if (m_textDocument) {
        setDocument(m_textDocument);
        // A syntax highlighter is bound to one QTextDocument, so it is renewed after the linked
        // document has replaced the editor's initial one.
        renewSpellHighlighter();
    }
    if (Document::TextViewStyle *style = textViewStyleOf(idea)) {
        // The three signals have the same signature and lead to one slot, which reads all three
        // colours again whichever of them changed.
        for (auto signal : { &Document::TextViewStyle::textViewBackgroundColorChanged,
                 &Document::TextViewStyle::textViewSelectionBackgroundColorChanged,
                 &Document::TextViewStyle::textViewSelectionTextColorChanged })
            connect(
                style, signal, this, &IdeaTextEditWidget::handleTextViewColorChanged, Qt::UniqueConnection);
        // Applies the present colours at once; the empty colour is a dummy, since the slot ignores
        // its argument.
        handleTextViewColorChanged(QColor());
        if (FeatureManager::isFeatureEnabled(paragraphStructureFeature)) {
            connect(style, &Document::TextViewStyle::showParagraphStructureChanged, this,
                &TextEditRC::setEnableParagraphStructureHighlighter);
            connect(style, &Document::TextViewStyle::paragraphStructureStyleChanged, this,
                &TextEditRC::setParagraphStructureHighlighterStyle);
            connect(style, &Document::TextViewStyle::paragraphStructureElementColorChanged, this,
                &TextEditRC::setParagraphStructureHighlighterElementColor);
            // The connections above deliver later changes only, so the style's current
            // highlighting is applied here.
            applyParagraphStructure();
        }
    }
    // An embedded editor has neither scroll bars nor a frame, so the surrounding view has to give
    // it enough room. IdeaTextEditMainWidget passes false and does not use this branch.
    if (embedded) {
        setAutoFitHeight(false);
        setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameStyle(QFrame::NoFrame);
    }
    setBackgroundColorEntry(true);
}

IdeaTextEditWidget::~IdeaTextEditWidget() = default;

IdeaNode *IdeaTextEditWidget::idea() const
{
    return m_idea;
}

Document::DocumentObj *IdeaTextEditWidget::ideaDocument() const
{
    return m_document;
}

// Meant for the initial state: it returns without switching anything off when the style hides the
// structure. Later switching comes through showParagraphStructureChanged.
void IdeaTextEditWidget::applyParagraphStructure()
{
    Document::TextViewStyle *style = textViewStyleOf(m_idea);
    if (!style || !style->showParagraphStructure())
        return;
    setEnableParagraphStructureHighlighter(true);
    setParagraphStructureHighlighterStyle(style->paragraphStructureStyle());
    const QVector<QColor> colors = style->paragraphStructureElementColors();
    // The highlighter is given a colour for elements 0 to 2. If the style holds just two colours,
    // element 2 becomes gray instead of being read past the end of the vector.
    for (int element = 0; element < 3; ++element)
        setParagraphStructureHighlighterElementColor(
            element, element < colors.size() ? colors.at(element) : QColor(Qt::gray));
}

void IdeaTextEditWidget::handleTextViewColorChanged(const QColor &)
{
    if (Document::TextViewStyle *style = textViewStyleOf(m_idea))
        UIUtil::setTextEditColors(this, style->textViewBackgroundColor(),
            style->textViewSelectionBackgroundColor(), style->textViewSelectionTextColor());
}

QString IdeaTextEditWidget::hyperlinkDisplayText(const QString &href) const
{
    return IdeaPaste::anchorToolTip(m_document, href);
}

// Cancelling the dialog returns the tag unchanged, so the caller can use the result without asking
// whether it was edited.
UIUtil::ImgTag IdeaTextEditWidget::editImageTag(const UIUtil::ImgTag &tag)
{
    TextEditUI::TextImageDialog dialog(true, true, true, resources(), this);
    return dialog.editImage(tag) ? dialog.tag() : tag;
}

UIUtil::AnchorTag IdeaTextEditWidget::editAnchorTag(const UIUtil::AnchorTag &tag)
{
    return IdeaTextLinkDialog::editLink(this, tag, m_idea, m_document);
}

void IdeaTextEditWidget::insertIdeaReference(IdeaNode *idea)
{
    if (idea)
        insertIdeaReference(idea->id(), idea->title());
}

// Works on a copy of the editor's cursor, but the change goes into the shared document; selected
// text is replaced by the reference.
void IdeaTextEditWidget::insertIdeaReference(const QUuid &id, const QString &title)
{
    textCursor().insertHtml(IdeaPaste::referenceHtml(id, title));
}

// The idea is created first, so that a failure leaves the text untouched. The reference is written
// next, and then the new idea is attached to the bibliography.
void IdeaTextEditWidget::insertBibRefIdea(const BibRefLib::BibRefStruct &record)
{
    if (!m_idea || !m_document)
        return;
    IdeaNode *reference = IdeaPaste::addReferenceIdea(m_idea, record);
    if (!reference)
        return;
    insertIdeaReference(reference);
    IdeaPaste::attachToBibliography(m_idea, reference, true);
}

// With the image feature on, and an idea and a document present, the image becomes an idea of its
// own and the text gets a reference to it; otherwise the base class embeds it. If the idea cannot
// be made, nothing is inserted.
void IdeaTextEditWidget::insertImage(const QImage &image, QTextCursor cursor, const QString &name)
{
    if (FeatureManager::isFeatureEnabled(textAddImagesFeature) && m_idea && m_document) {
        IdeaNode *made = IdeaPaste::addImageIdea(m_idea, image, name.isEmpty() ? tr("image") : name);
        if (made) {
            // insertIdeaReference writes at the editor's current cursor, so the position passed in
            // must be made current first.
            setTextCursor(cursor);
            insertIdeaReference(made);
            IdeaPaste::linkAndPlace(m_idea, made, made, m_idea);
        }
        return;
    }
    TextEditRC::insertImage(image, cursor, name);
}

void IdeaTextEditWidget::insertMovie(const QByteArray &bytes, QTextCursor cursor, const QString &name)
{
    if (FeatureManager::isFeatureEnabled(textAddImagesFeature) && m_idea && m_document) {
        IdeaNode *made = IdeaPaste::addAnimationIdea(m_idea, bytes, name.isEmpty() ? tr("animation") : name);
        if (made) {
            setTextCursor(cursor);
            insertIdeaReference(made);
            IdeaPaste::linkAndPlace(m_idea, made, made, m_idea);
        }
        return;
    }
    // The fallback embeds a still image, the first frame of the animation.
    TextEditRC::insertImage(UIUtil::firstMovieFrame(bytes, QString()), cursor, name);
}

// Qt asks this before it offers a paste or accepts a drop. Node data and bibliographic records are
// accepted here because the base class does not have to know them; a new kind of content in
// applyPasteRules may need adding here too.
bool IdeaTextEditWidget::canInsertFromMimeData(const QMimeData *source) const
{
    if (isReadOnly() || !source)
        return false;
    if (Document::NodeClipboard::hasNodes(source) || IdeaPaste::hasRecords(source))
        return true;
    return TextEditRC::canInsertFromMimeData(source);
}

// A second paste before the timer fires finds m_pasteStep filled and joins the same step. For an
// idea without a parent node no step is opened, but the paste still goes ahead.
void IdeaTextEditWidget::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source)
        return;
    // The ideas a paste makes and the references to them are one step of the map. A drop reports its
    // text change only when the drop's edit block closes, after this returns: the step is let go once
    // control is back in the event loop (questions and downloads run their own loops meanwhile).
    if (m_pasteStep.isEmpty() && m_idea && m_idea->parentNode())
        m_pasteStep = m_idea->parentNode()->operationHandle(tr("paste into idea text"));
    applyPasteRules(source);
    // Passing this as the context drops the timer call if the editor is destroyed first.
    QTimer::singleShot(0, this, [this] { m_pasteStep = VeltoUtil::OperationHandle(); });
}

// The first rule that handles the data ends the paste, so the order decides which rule wins when
// the data offers several formats.
void IdeaTextEditWidget::applyPasteRules(const QMimeData *source)
{
    if (pasteNodeData(source))
        return;
    if (IdeaPaste::hasRecords(source)) {
        const QList<BibRefLib::BibRefStruct> records = IdeaPaste::records(source);
        // Data that looks like records but yields none falls through to the later rules and is not
        // lost.
        if (!records.isEmpty()) {
            for (const BibRefLib::BibRefStruct &record : records)
                insertBibRefIdea(record);
            return;
        }
    }
    // Text recognised as the editor's own goes straight to the base paste, so moving it about does
    // not raise the download or quotation questions below.
    if (IdeaPaste::isOwnText(source)) {
        TextEditRC::insertFromMimeData(source);
        return;
    }
    if (pasteWebAddress(source) || pasteQuotation(source))
        return;
    TextEditRC::insertFromMimeData(source);
}

// Returns true once node data has been taken, even if both lists are empty. Copied ideas take
// precedence: the plain references are inserted only when nothing was copied.
bool IdeaTextEditWidget::pasteNodeData(const QMimeData *source)
{
    QList<IdeaPaste::IdeaRef> references;
    QList<IdeaNode *> copied;
    if (!IdeaPaste::takeNodeData(source, m_idea, &references, &copied))
        return false;
    if (copied.isEmpty()) {
        for (const IdeaPaste::IdeaRef &reference : qAsConst(references))
            insertIdeaReference(reference.first, reference.second);
        return true;
    }
    // The list is turned into QPointers because handling one idea can run code that deletes
    // another. A deleted idea then reads as null and is skipped; a raw pointer would dangle.
    for (const QPointer<IdeaNode> &idea : QList<QPointer<IdeaNode>>(copied.begin(), copied.end())) {
        if (!idea || !m_idea)
            continue;
        insertIdeaReference(idea);
        // Reference ideas also go to the bibliography, and image and table ideas are linked and
        // placed. The other kinds get just the reference in the text.
        const int kind = idea->subtype();
        if (kind == IdeaNode::ReferenceIdea)
            IdeaPaste::attachToBibliography(m_idea, idea, true);
        else if (kind == IdeaNode::ImageIdea || kind == IdeaNode::TableIdea)
            IdeaPaste::linkAndPlace(idea, m_idea, idea, m_idea);
    }
    return true;
}

// Tries the downloaded content as an image, then as bibliographic records, and finally treats the
// address as a web page or a plain link.
bool IdeaTextEditWidget::pasteWebAddress(const QMimeData *source)
{
    const QUrl url = IdeaPaste::webAddress(source, false);
    if (!url.isValid())
        return false;
    // An empty download returns false, so the address can still be pasted as ordinary text.
    const QByteArray bytes = IdeaPaste::download(url, this);
    if (bytes.isEmpty())
        return false;
    // With the image feature off the image stays null, and downloaded picture data goes on to the
    // bibliography branch.
    const QImage image
        = FeatureManager::isFeatureEnabled(textAddImagesFeature) ? IdeaPaste::decodeImage(bytes) : QImage();
    if (!image.isNull()) {
        const QString name = IdeaPaste::baseName(url);
        if (askYes(this, tr("Paste as Image Idea?"),
                tr("Do you want to paste this image as a separate image idea and insert a reference to it "
                   "here?"))) {
            // The raw bytes are tested because the decoded QImage holds a single frame and no
            // longer shows whether the data was animated.
            if (UIUtil::isAnimatedData(bytes, QString()))
                insertMovie(bytes, textCursor(), name);
            else
                insertImage(image, textCursor(), name);
        } else {
            // Calls the base version on purpose: the override in this class would make the
            // separate idea that the user has just declined.
            TextEditRC::insertImage(image, textCursor(), name);
        }
        return true;
    }
    if (!FeatureManager::isFeatureEnabled(textAddBibliographyFeature))
        return false;
    const QString text = QString::fromUtf8(bytes);
    // Wrapping the downloaded text as mime data lets the record detection used for the clipboard
    // work on it unchanged. Declining the records leads to the hyperlink question.
    QMimeData downloaded;
    downloaded.setText(text);
    if (IdeaPaste::hasRecords(&downloaded)
        && askYes(this, tr("Paste as Bibliographic Reference?"),
            tr("Do you want to paste this data as bibliographic reference?"))) {
        for (const BibRefLib::BibRefStruct &record : IdeaPaste::records(&downloaded))
            insertBibRefIdea(record);
        return true;
    }
    if (askYes(this, tr("Paste Hyperlink as Bibliographic Reference?"),
            tr("Do you want to paste this hyperlink as bibliographic reference?"))) {
        BibRefLib::BibRefStruct record;
        record.referenceFromWebPage(url, text);
        insertBibRefIdea(record);
    } else {
        insertUrl(url);
    }
    return true;
}

// Each unmet condition, like a declined question, returns false, and the caller then pastes the
// text normally.
bool IdeaTextEditWidget::pasteQuotation(const QMimeData *source)
{
    if (!(source->hasText() || source->hasHtml())
        || !FeatureManager::isFeatureEnabled(textAddBibliographyFeature)
        || !FeatureManager::isFeatureEnabled(offerQuotationFeature) || !m_idea)
        return false;
    Document::DocumentSettings *settings = m_idea->documentSettings();
    Document::BibStyle *bibStyle = settings ? settings->bibStyle() : nullptr;
    if (!bibStyle)
        return false;
    if (!askYes(this, tr("Paste Text as Quotation?"),
            tr("Do you want to paste this text as quotation and insert a bibliographic reference to it?")))
        return false;
    // Plain text is preferred; data that has only HTML is reduced to its text, so the quotation
    // carries no formatting from its source.
    const QString plain
        = source->hasText() ? source->text() : QTextDocumentFragment::fromHtml(source->html()).toPlainText();
    // The pasted text is data, not markup: it goes into the pattern escaped.
    const QString escaped = plain.toHtmlEscaped();
    // With the pattern <i>%quote%</i>, the text a < b becomes <i>a &lt; b</i>. A pattern without
    // the placeholder is dropped and the escaped text goes in alone.
    QString html = bibStyle->inTextQuoteStyleString();
    if (html.contains(QLatin1String("%quote%")))
        html.replace(QLatin1String("%quote%"), escaped);
    else
        html = escaped;
    textCursor().insertHtml(html);
    // The record gets the unescaped text, since it is not inserted as HTML here. Coming after the
    // quotation, the reference lands behind it.
    insertBibRefIdea(IdeaPaste::quotationRecord(plain));
    return true;
}

} // namespace Velto::DocUI
