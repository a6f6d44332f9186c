/*
 * Turns a document into one HTML page and keeps a viewer widget in step with it. attachDocument
 * wires up a document; after that documentChanged leads to refresh or, while the view cannot be
 * seen, to m_stale, which catchUp settles on a show, a resize or a window state change. refresh
 * compares the new page with the compressed last one unless m_showingOther says the viewer holds
 * something else. Selections pass both ways between map and viewer, and m_selectionFromViewer
 * breaks the loop. The static functions near the end print a document without needing a view.
 */
#include "textview/textviewimpl.h"

#include "app/container/container.h"
#include "document/core/doc.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "icons/pixmapdatabase.h"
#include "io/html/documenthtml.h"
#include "richtext/namedanchors.h"
#include "richtext/openurl.h"
#include "textview/print/textpaginator.h"
#include "textview/textviewer.h"
#include "widgets/animation/mousecursorhandle.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace Velto::TView {

namespace {

Document::DocumentObj *asDocumentObj(DocLib::Doc *doc)
{
    return Document::DocumentObj::asDocumentObj(doc);
}

} // namespace

TextViewImpl::TextViewImpl(QWidget *parent, const char *name, Qt::WindowFlags flags,
    VeltoBase::Container *container, DocLib::Doc *doc)
    : DocWindowMan::DocViewFrame(parent, name, flags, container, true)
    , TextView(container)
    , DocLib::DocContainer(doc, DocLib::Doc::ViewFrame)
    , EditMan::EditView(container)
    , CameraMan::CameraView(container)
    , ViewMan::ManagedFocusView(container)
    , PrintMan::PrintView(container)
    , SpeechMan::SpeechView(container)
{
    if (!name)
        setObjectName(QStringLiteral("TextViewImpl"));
    if (IconDB::PixmapDatabase *pixmaps = IconDB::PixmapDatabaseImpl::Instance())
        m_icon = pixmaps->pixmap(QStringLiteral("TextView"));

    // The viewer has to exist before attachDocument runs, which gives it resources and fonts
    // without a null check.
    m_viewer = new TextViewer(this, asDocumentObj(doc));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewer);
    setFocusProxy(m_viewer);

    CameraMan::CameraView::trackFocus(this, this, true);
    TextView::trackFocus(this, this, true);
    EditMan::EditView::trackFocus(this, this, true);
    ViewMan::ManagedFocusView::trackFocus(this, this, 1);
    PrintMan::PrintView::trackFocus(this, this);
    // The page offers nothing to read aloud: the view keeps the speech interface's answers.
    SpeechMan::SpeechView::trackFocus(this, this, true);

    // Slots run in the order they were connected, so the map's selection is already cleared when
    // the view's own selectionChanged goes out to its listeners.
    connect(m_viewer, &QTextEdit::selectionChanged, this, &TextViewImpl::handleEditorSelectionChanged);
    connect(m_viewer, &QTextEdit::selectionChanged, this, &TextViewImpl::selectionChanged);
    connect(m_viewer, &TextViewer::hyperlinkActivated, this, &TextViewImpl::handleHyperlinkClicked);
    connect(m_viewer, &TextViewer::ideaAnchorClicked, this, &TextViewImpl::handleAnchorClicked);

    UIUtil::MouseCursorHandle wait;
    // The frame is normally not visible yet, so with a document this only marks the page stale,
    // and the first showEvent makes it.
    attachDocument(doc);
}

TextViewImpl::~TextViewImpl() = default;

TextViewer *TextViewImpl::textViewer() const
{
    return m_viewer;
}

QTextEdit *TextViewImpl::viewer() const
{
    return m_viewer;
}

bool TextViewImpl::hasSelection() const
{
    return m_viewer && m_viewer->textCursor().hasSelection();
}

QAbstractScrollArea *TextViewImpl::scrollArea()
{
    return m_viewer;
}

QString TextViewImpl::viewName()
{
    return tr("Text View");
}

QPixmap TextViewImpl::viewPixmap()
{
    return m_icon;
}

void TextViewImpl::reload()
{
    // UniqueConnection makes this do nothing when attachDocument has already connected the
    // document, so one change never runs documentChanged twice.
    if (auto *document = qobject_cast<Document::DocumentObj *>(m_document.data()))
        connect(document, &Document::DocumentObj::documentChanged, this, &TextViewImpl::documentChanged,
            Qt::UniqueConnection);
}

void TextViewImpl::setText(const QString &html)
{
    if (!m_viewer)
        return;
    // m_lastPage is left as it is, since stopPresentation restores the document's page from it.
    // The flag set afterwards makes the next refresh load the whole page, even one equal to the
    // last.
    UIUtil::setHtmlWithNamedAnchors(m_viewer, html);
    m_showingOther = true;
}

void TextViewImpl::refreshDoc()
{
    attachDocument(doc());
}

void TextViewImpl::docChanged(DocLib::Doc *, DocLib::Doc *newDoc)
{
    attachDocument(newDoc);
}

void TextViewImpl::attachDocument(DocLib::Doc *doc)
{
    // The old connections go before the pointers are overwritten. The selection connection below
    // is not a unique one, so attaching the same document again, as refreshDoc can, would
    // otherwise make each selection arrive twice.
    if (m_documentNode)
        disconnect(m_documentNode, nullptr, this, nullptr);
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    Document::DocumentObj *document = asDocumentObj(doc);
    m_document = document;
    m_documentNode = document ? document->documentNode() : nullptr;
    m_viewer->setResources(document);
    // A new document is always shown, even when its page happens to equal the last one.
    m_showingOther = true;
    // Without a document the generated page is empty, and as m_showingOther is set, refresh
    // empties the viewer at once, whether or not the view can be seen.
    if (!document) {
        refresh();
        return;
    }
    Document::DocumentSettings *settings = document->documentSettings().data();
    if (Document::TextViewStyle *style = settings ? settings->textViewStyle() : nullptr) {
        m_viewer->setFont(style->textViewTextFont());
        m_viewer->setCurrentFont(style->textViewTextFont());
        m_viewer->setTextColor(style->textViewTextColor());
    }
    if (m_documentNode)
        connect(m_documentNode, &Document::Node::selectionChanged, this,
            &TextViewImpl::handleDocumentSelectionChanged);
    connect(document, &Document::DocumentObj::documentChanged, this, &TextViewImpl::documentChanged,
        Qt::UniqueConnection);
    // The page of a large document is big and slow to read: a view the map hides makes it when shown.
    if (canBeSeen())
        refresh();
    else
        m_stale = true;
}

QString TextViewImpl::generatePage() const
{
    return documentPage(qobject_cast<Document::DocumentObj *>(m_document.data()));
}

QString TextViewImpl::documentPage(Document::DocumentObj *document)
{
    if (!document || !document->isValidLayer(0))
        return QString();
    return Document::toHtml(document, 0, true, true, false, false, false, false);
}

QString TextViewImpl::lastHtml() const
{
    // An empty page is stored as an empty array, not as compressed data, and qUncompress would
    // warn about such input as corrupt.
    return m_lastPage.isEmpty() ? QString() : QString::fromUtf8(qUncompress(m_lastPage));
}

// Ends in one of three ways: the viewer already shows this page and is left alone, only the
// changed sections are replaced, or the whole page is loaded. The second needs the viewer to hold
// exactly the last page, because the differences are worked out against it; when it reports
// failure, the full load follows.
void TextViewImpl::refresh()
{
    m_stale = false;
    UIUtil::MouseCursorHandle wait;
    const QString page = generatePage();
    {
        // The inner block frees this second full copy of the page before the slow load below
        // begins.
        const QString last = lastHtml();
        if (page == last && !m_showingOther)
            return;
        // The fastest level: the markup repeats itself so much that it still shrinks about tenfold.
        m_lastPage = page.isEmpty() ? QByteArray() : qCompress(page.toUtf8(), 1);
        // A change to a few ideas reads only their sections again: the whole page of a large map
        // takes the toolkit far longer to read.
        if (!m_showingOther && !last.isEmpty()
            && UIUtil::replaceChangedSections(m_viewer->document(), last, page))
            return;
    }
    m_showingOther = false;
    // A full load does not keep the old scroll position, so the last idea is forgotten and
    // selecting it again scrolls to it.
    m_scrolledTo = QUuid();
    UIUtil::setHtmlWithNamedAnchors(m_viewer, page);
}

bool TextViewImpl::canBeSeen() const
{
    const QWidget *top = window();
    if (top && top->isMinimized())
        return false;
    // isVisible stays true for a view that a splitter has squeezed to nothing; the empty visible
    // region gives that case away. A minimised window likewise leaves its children visible, hence
    // the test above.
    return isVisible() && !visibleRegion().isEmpty();
}

void TextViewImpl::documentChanged(int flags)
{
    // The mask 0x17E holds bits 1 to 6 and bit 8. Flags of 0x81 share no bit with it and are
    // ignored, while 0x83 counts because of its 0x02.
    if (!(flags & pageChangeMask))
        return;
    if (!canBeSeen()) {
        m_stale = true;
        return;
    }
    refresh();
}

void TextViewImpl::catchUp()
{
    // During a presentation the page stays stale, so that the presented idea is not replaced;
    // stopPresentation deals with it afterwards.
    if (!m_stale || m_presenting || !canBeSeen())
        return;
    refresh();
    // The map's selection scrolled a page that was not there yet.
    m_scrolledTo = QUuid();
    handleDocumentSelectionChanged();
}

void TextViewImpl::showEvent(QShowEvent *event)
{
    DocViewFrame::showEvent(event);
    // The view may have been moved to another window since it was last shown. The filter follows
    // it, so just one window is watched at a time.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    catchUp();
}

// The queued call has this view as its context, so Qt drops it if the view is destroyed first. The
// event itself still goes on to the base class.
bool TextViewImpl::eventFilter(QObject *watched, QEvent *event)
{
    // The window's new state applies after the event: catch up once it has.
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange && m_stale)
        QMetaObject::invokeMethod(this, [this] { catchUp(); }, Qt::QueuedConnection);
    return DocViewFrame::eventFilter(watched, event);
}

void TextViewImpl::resizeEvent(QResizeEvent *event)
{
    DocViewFrame::resizeEvent(event);
    // A splitter opening the view again resizes it without showing it.
    catchUp();
}

void TextViewImpl::handleEditorSelectionChanged()
{
    // Undoing a selection fires the same signal, and that must leave the map's selection alone.
    if (!m_viewer || !m_viewer->textCursor().hasSelection() || !m_documentNode)
        return;
    // The clearing announces a selection change, which must not scroll the viewer back; the flag
    // lives only for that announcement, so the next selection on the map scrolls as usual.
    m_selectionFromViewer = true;
    m_documentNode->clearSelection();
    m_selectionFromViewer = false;
}

void TextViewImpl::handleDocumentSelectionChanged()
{
    if (m_selectionFromViewer)
        return;
    if (!m_documentNode || !m_viewer)
        return;
    Document::IdeaNode *idea = nullptr;
    // The first selected child that is an idea wins: with a non-idea, then ideas A and B selected,
    // A is taken and B is ignored.
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd() && !idea; it.next())
        idea = Document::IdeaNode::toIdeaNode(it.current());
    // The page stays where it is, but forgetting the idea lets the next selection scroll even if
    // it picks the same one again.
    if (!idea) {
        m_scrolledTo = QUuid();
        return;
    }
    // setText also raises m_showingOther, which tells stopPresentation that the document's page
    // has to be brought back.
    if (m_presenting) {
        setText(idea->htmlPage(0, false));
        return;
    }
    // Selecting many ideas announces each one and finding an anchor reads the whole page, so the view
    // scrolls again only for another idea or when it was scrolled away from the last one.
    QScrollBar *bar = m_viewer->verticalScrollBar();
    // If idea A left the bar at 300, another announcement of A at 300 is skipped; once the user
    // has scrolled to 450, it scrolls back to A.
    if (idea->id() == m_scrolledTo && bar->value() == m_scrolledValue)
        return;
    m_scrolledTo = idea->id();
    const QString id = idea->id().toString();
    // Pages name their headings with the id, with or without the letter h before it.
    m_viewer->scrollToAnchor(QStringLiteral("h%1").arg(id));
    m_viewer->scrollToAnchor(id);
    m_scrolledValue = bar->value();
}

void TextViewImpl::handleHyperlinkClicked(const QString &href)
{
    UIUtil::openUrl(href);
}

// Strips one leading "#" and then one "h", so "#h{…}" and "{…}" end up the same, while "#home"
// shrinks to "ome" and fails the brace test. Braced text that is not a well-formed id yields a
// null QUuid too, so callers need to test only isNull.
QUuid TextViewImpl::ideaIdFromAnchor(const QString &anchor)
{
    QString text = anchor.trimmed();
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    if (text.startsWith(QLatin1Char('h')))
        text.remove(0, 1);
    // Only the braced form: a bare number or word is no idea.
    if (!text.startsWith(QLatin1Char('{')))
        return QUuid();
    return QUuid(text);
}

void TextViewImpl::handleAnchorClicked(const QString &href)
{
    const QUuid id = ideaIdFromAnchor(href);
    if (id.isNull() || !m_documentNode)
        return;
    // The old selection goes even when the id names no child, leaving nothing selected. When the
    // clearing is announced it also resets m_scrolledTo, so the selection that follows scrolls to
    // the heading even for the idea that was selected before.
    m_documentNode->clearSelection();
    if (Document::Node *child = m_documentNode->childById(id))
        m_documentNode->selectChildren({ child->id() }, false);
}

void TextViewImpl::editCopy()
{
    if (m_viewer)
        m_viewer->copy();
}

void TextViewImpl::editSelectAll()
{
    if (m_viewer)
        m_viewer->selectAll();
}

void TextViewImpl::zoomIn()
{
    if (m_viewer)
        m_viewer->zoomIn();
}

void TextViewImpl::zoomOut()
{
    if (m_viewer)
        m_viewer->zoomOut();
}

bool TextViewImpl::hasPresentationContent()
{
    if (!m_documentNode)
        return false;
    for (Document::Node *child : m_documentNode->childNodes()) {
        if (Document::IdeaNode::toIdeaNode(child))
            return true;
    }
    return false;
}

bool TextViewImpl::startPresentation()
{
    // Only the flag changes here; an idea's own page appears when the map next announces a
    // selection.
    m_presenting = true;
    return true;
}

bool TextViewImpl::stopPresentation()
{
    // The earlier state is kept so that a stop without a start leaves the viewer alone. A page
    // that went stale in the meantime is generated anew; otherwise the last one is unpacked, which
    // spares the export.
    const bool wasPresenting = m_presenting;
    m_presenting = false;
    // The presented idea's page gives way to the document's page again.
    if (wasPresenting && m_stale) {
        // A view that cannot be seen stays stale, and catchUp makes the page later, now that
        // m_presenting is off.
        if (canBeSeen())
            refresh();
    } else if (wasPresenting && m_showingOther && m_viewer) {
        UIUtil::setHtmlWithNamedAnchors(m_viewer, lastHtml());
        m_showingOther = false;
    }
    return true;
}

bool TextViewImpl::needsPageLayout()
{
    return documentNeedsPageLayout(m_documentNode.data());
}

void TextViewImpl::layoutPages(const QRect &pageRect)
{
    layoutDocumentPages(qobject_cast<Document::DocumentObj *>(m_document.data()), pageRect);
}

QList<QPicture> TextViewImpl::printPages(const QRect &pageRect, bool withAllTitles, QProgressDialog *progress)
{
    return printDocumentPages(
        qobject_cast<Document::DocumentObj *>(m_document.data()), pageRect, withAllTitles, progress);
}

UIUtil::PrintSettings *TextViewImpl::printSettings()
{
    return documentPrintSettings(qobject_cast<Document::DocumentObj *>(m_document.data()));
}

bool TextViewImpl::documentNeedsPageLayout(Document::Node *documentNode)
{
    if (!documentNode)
        return false;
    for (Document::Node *child : documentNode->childNodes()) {
        if (Document::DrawableNode::toDrawableNode(child))
            return true;
    }
    return false;
}

void TextViewImpl::layoutDocumentPages(Document::DocumentObj *document, const QRect &pageRect)
{
    Document::Node *documentNode = document ? document->documentNode() : nullptr;
    const QString page = documentPage(document);
    // The height test also guards the division that works out the page numbers below.
    if (!documentNode || page.isEmpty() || pageRect.height() <= 0)
        return;
    // Zero stands for "not placed yet". It lets the first heading found for an idea win, and an
    // idea without a heading ends at 0 instead of keeping a number from an earlier layout.
    for (Document::Node *child : documentNode->childNodes()) {
        if (Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child))
            idea->setPageNumber(0);
    }
    // A scratch document is laid out at the size of the printed page, so the viewer's own layout,
    // scroll position and selection are not touched.
    QTextDocument layout;
    layout.setDefaultFont(QFont(QStringLiteral("helvetica"), 10));
    layout.setPageSize(pageRect.size());
    UIUtil::setHtmlWithNamedAnchors(&layout, page);
    QAbstractTextDocumentLayout *blocks = layout.documentLayout();
    for (QTextBlock block = layout.begin(); block.isValid(); block = block.next()) {
        // A heading's anchor sits on the block or on its first fragments.
        QStringList names = block.charFormat().anchorNames();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            names += it.fragment().charFormat().anchorNames();
        for (const QString &name : names) {
            const QUuid id = ideaIdFromAnchor(name);
            if (id.isNull())
                continue;
            Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(documentNode->childById(id));
            // Block positions run on through all pages, so dividing by the page height gives the
            // page: with a height of 1000, a heading at 2350 gives 1 + 2 = 3, and one at 999 gives
            // 1.
            if (idea && idea->pageNumber() == 0)
                idea->setPageNumber(1 + int(blocks->blockBoundingRect(block).top()) / pageRect.height());
            // The first name that reads as an id settles the block, even if no idea has that id;
            // names that are not ids are passed over above.
            break;
        }
    }
}

QList<QPicture> TextViewImpl::printDocumentPages(
    Document::DocumentObj *document, const QRect &pageRect, bool withAllTitles, QProgressDialog *progress)
{
    UIUtil::MouseCursorHandle wait;
    return TextPaginator::printPages(document, 0, pageRect, withAllTitles, progress);
}

UIUtil::PrintSettings *TextViewImpl::documentPrintSettings(Document::DocumentObj *document)
{
    // Either step may come up empty, so callers must expect null for a missing document, missing
    // settings or missing print settings.
    Document::DocumentSettings *settings = document ? document->documentSettings().data() : nullptr;
    return settings ? settings->printSettings().data() : nullptr;
}

QString TextViewImpl::printDocName()
{
    auto *document = qobject_cast<Document::DocumentObj *>(m_document.data());
    return document ? document->caption() : QString();
}

void TextViewImpl::printMessage(const QString &text, int timeout)
{
    showMessage(text, timeout);
}

} // namespace Velto::TView
