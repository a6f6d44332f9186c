#pragma once

#include "app/docwindows/docviewframe.h"
#include "app/print/printview.h"
#include "app/viewman/managedfocusview.h"
#include "app/views/cameraview.h"
#include "app/views/editview.h"
#include "app/views/speechview.h"
#include "document/core/doccontainer.h"
#include "textview/textview.h"

#include <QPixmap>
#include <QPointer>
#include <QUuid>

class QTextEdit;

namespace Velto::Document {
class DocumentObj;
class LayeredNode;
class Node;
} // namespace Velto::Document

namespace Velto::TView {

class TextViewer;

// The read-only text view of a document window: the whole document as one page (the text export of
// layer 0) in a read-only viewer. The page is regenerated only for changes that alter the text and
// only while the view can be seen (a hidden view makes it when it shows again); an unchanged page
// leaves the viewer, its scroll position and its selection alone. Selecting an idea on the map
// scrolls to its heading; clicking an idea link selects the idea; selecting text clears the map's
// selection. While a presentation runs, the selected idea is shown as a page of its own.
class TextViewImpl : public DocWindowMan::DocViewFrame,
                     public TextView,
                     public DocLib::DocContainer,
                     public EditMan::EditView,
                     public CameraMan::CameraView,
                     public ViewMan::ManagedFocusView,
                     public PrintMan::PrintView,
                     public SpeechMan::SpeechView
{
    Q_OBJECT

public:
    // The change flags that alter the page: titles, bodies, kinds, order, tree and style changes.
    static constexpr int pageChangeMask = 0x17E;

    TextViewImpl(QWidget *parent, const char *name, Qt::WindowFlags flags, VeltoBase::Container *container,
        DocLib::Doc *doc);
    ~TextViewImpl() override;

    TextViewer *textViewer() const;
    QTextEdit *viewer() const;
    bool hasSelection() const;
    bool isPresenting() const { return m_presenting; }
    // The page last put in the viewer by refresh().
    QString lastHtml() const;

    // DocViewFrame
    void finishEditing() override { }
    QAbstractScrollArea *scrollArea() override;
    QString viewName() override;
    QPixmap viewPixmap() override;
    void setDisplayScale(double) override { }
    void reload() override;

    // TextView: shows the page without taking it as the document's page.
    void setText(const QString &html) override;

    // DocContainer
    void refreshDoc() override;
    void docChanged(DocLib::Doc *oldDoc, DocLib::Doc *newDoc) override;

    // EditView: copying and selecting all; the text is never changed here.
    bool canCopy() override { return true; }
    void editCopy() override;
    bool canSelectAll() override { return true; }
    void editSelectAll() override;

    // CameraView: the text's size in steps.
    bool canZoom() override { return true; }
    void zoomIn() override;
    void zoomOut() override;

    // PresentationView: the text shows the presented idea's own page; stepping is the map's.
    bool hasPresentationContent() override;
    bool setPresentationStyle(Document::PresentationStyle *style) override { return style; }
    bool startPresentation() override;
    bool stopPresentation() override;
    bool restartPresentation() override { return true; }
    bool presentNextIdea() override { return true; }
    bool presentPreviousIdea() override { return true; }

    // PrintView: the page as printed pages with the style's header and footer. Laying the pages out
    // writes every idea's page number, which the table of contents shows.
    QList<QPicture> printPages(const QRect &pageRect, bool withAllTitles, QProgressDialog *progress) override;
    bool needsPageLayout() override;
    void layoutPages(const QRect &pageRect) override;
    // The document's own page set-up, its orientation as the user chose it.
    UIUtil::PrintSettings *printSettings() override;
    QString printDocName() override;
    void printMessage(const QString &text, int timeout) override;
    bool canPrintWithAllTitles() override { return true; }
    int preferredOrientation() override { return 0; }

    // The printing of a document's text page, shared with the editable view: whether the document
    // has ideas to number, the ideas' page numbers, the pages and the page set-up.
    static bool documentNeedsPageLayout(Document::Node *documentNode);
    // The page of layer 0 the view shows; empty without a document or layer.
    static QString documentPage(Document::DocumentObj *document);
    static void layoutDocumentPages(Document::DocumentObj *document, const QRect &pageRect);
    static QList<QPicture> printDocumentPages(Document::DocumentObj *document, const QRect &pageRect,
        bool withAllTitles, QProgressDialog *progress);
    static UIUtil::PrintSettings *documentPrintSettings(Document::DocumentObj *document);

    // The idea an anchor text names: "#h{…}", "#{…}", "h{…}" and "{…}" alike; null for any other text.
    static QUuid ideaIdFromAnchor(const QString &anchor);

signals:
    void selectionChanged();

public slots:
    // Regenerates the page; the viewer is touched only when the page differs from the last one.
    void refresh();
    void documentChanged(int flags);
    void handleEditorSelectionChanged();
    void handleDocumentSelectionChanged();
    void handleHyperlinkClicked(const QString &href);
    void handleAnchorClicked(const QString &href);

private:
    void attachDocument(DocLib::Doc *doc);
    QString generatePage() const;
    bool canBeSeen() const;
    // Makes the page a hidden view skipped, once the view can be seen again.
    void catchUp();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPixmap m_icon;
    bool m_presenting = false;
    bool m_selectionFromViewer = false;
    // The viewer shows something other than the last page (a page given from outside, a presented idea).
    bool m_showingOther = true;
    // A change to the page arrived (or a document came) while the view could not be seen.
    bool m_stale = false;
    // The idea the view last scrolled to for the map's selection, and where that left the page.
    QUuid m_scrolledTo;
    int m_scrolledValue = -1;
    // The window watched for coming back from minimised, which shows no child again.
    QPointer<QWidget> m_watchedWindow;
    TextViewer *m_viewer = nullptr;
    // The last page, compressed: it is only read back to find what the next page changed, and a large
    // document's page is tens of megabytes.
    QByteArray m_lastPage;
    QPointer<Document::LayeredNode> m_documentNode;
    QPointer<QObject> m_document;
};

} // namespace Velto::TView
